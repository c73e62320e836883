#include "frmUpdate.h"

#include "AppInfo.h"
#include "CodePage.h"
#include "ConnectionWait.h"
#include "DialogKeys.h"
#include "DrinkImport.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "Lib.h"
#include "MainServices.h"
#include "MainWindow.h"
#include "ModuleRegistry.h"
#include "MsgBox.h"
#include "ProgramFolder.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "SchemeColors.h"
#include "StatusBar.h"
#include "UpdateListing.h"
#include "UrlReader.h"
#include "VisibleText.h"
#include "WholeFile.h"
#include "ui_frmUpdate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QKeyEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QUrl>
#include <filesystem>

namespace {
constexpr int RequestTimeout = 300;  // seconds, every request of the run

QString connectionFailure() {
    return QStringLiteral(
        "This may have occurred for a couple of reasons: \r\n* You are not connected to the Internet\r\n"
        "* We may be having technical difficulties\r\n\r\nPlease verify your Internet connection and try again later.");
}

QString exchange(const QString& path) { return ProgramSettings::exchangeBaseUrl() + path; }

// The cause (no space left, no permission) is named, not a half file read
// later.
void writeFile(const QString& path, const QByteArray& bytes) {
    const QString failure = WriteWholeFile(path, bytes);
    if (!failure.isEmpty())
        throw RuntimeError(Err::PathFileAccess, QStringLiteral("Cannot write '%1': %2").arg(path, failure));
}

// The run's listing and documents live in a folder of the program's own,
// under names it chooses: no name the server lists can meet the database,
// the engine's journals or any other file of the program.
QString runFolder() { return ProgramFile("UpdateRun.tmp"); }
QString runFile(const QString& name) { return runFolder() + "/" + name; }

// Destroys what a run (this one, or one that was interrupted) left behind.
void clearRunFolder() {
    QDir dir(runFolder());
    if (!dir.exists()) return;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        try {
            if (!f.isSymLink()) DestroyFile(f.filePath());
        } catch (const RuntimeError&) {
        }
        QFile::remove(f.filePath());
    }
    if (!dir.removeRecursively() || dir.exists())
        throw RuntimeError(Err::PathFileAccess, QStringLiteral("Cannot remove the folder '%1'").arg(runFolder()));
}

void makeRunFolder() {
    std::error_code ec;
    std::filesystem::create_directory(runFolder().toStdString(), ec);
    if (ec)
        throw RuntimeError(Err::PathFileAccess, QStringLiteral("Cannot create the folder '%1': %2")
                                                    .arg(runFolder(), QString::fromLocal8Bit(ec.message())));
}

const QString Completed = QStringLiteral("Drink Update Completed");
}  // namespace

// The box the update window and the submission dialog show when the
// exchange server cannot be reached.
void ShowConnectionFailure() {
    MsgBox(connectionFailure(), vbOKOnly, AppInfo::productName() + " unable to connect with the drink database");
}

frmUpdate::frmUpdate() : ui(std::make_unique<Ui::frmUpdate>()) {
    ui->setupUi(this);
    SetUpWindow(this, {.flags = FixedDialog, .size = {5760 / 15, 4785 / 15}}, MainWindowWidget);
    SetCancelButton(ui->cmdOK);
    ui->StatusBar1->setPanels({360});
    UnloadOnClose(this);
    ui->MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->MSFlexGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    UpdateTimer.setInterval(1000);
    connect(&UpdateTimer, &QTimer::timeout, this, Guard([this] { UpdateTimer_Timer(); }));
    connect(ui->cmdOK, &QPushButton::clicked, this, Guard([this] { cmdOK_Click(); }));

    RunGuarded([this] { Form_Load(); });
}

frmUpdate::~frmUpdate() = default;

QTableWidget* frmUpdate::MSFlexGrid1() const { return ui->MSFlexGrid1; }
QPushButton* frmUpdate::cmdOK() const { return ui->cmdOK; }
PanelStatusBar* frmUpdate::StatusBar1() const { return ui->StatusBar1; }

void frmUpdate::Form_Load() {
    // Only a missing or blank value takes the default: one that reads as no
    // date stays as it is until a run completes, which then reads it as the
    // program's first day.
    if (Trim(GetRegistryValue(SettingsKey(), "lastUpdate").toString()).isEmpty())
        SetRegistryValue(SettingsKey(), "lastUpdate", AppInfo::comments(), REG_SZ);

    QTableWidget* grid = ui->MSFlexGrid1;
    grid->setHorizontalHeaderLabels({"Status", "Release Date", "Drinks", ""});
    const int widths[] = {2750, 2000, 700, 0};
    for (int c = 0; c < 4; ++c) grid->setColumnWidth(c, widths[c] / 15);
    grid->setColumnHidden(3, true);

    // Every control, the button and the grid included, takes the window's colours.
    ApplyColorScheme(this, SchemeRoles{});
    UpdateTimer.start();
}

void frmUpdate::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    // Once the window is up, as activation comes after showing.
    QTimer::singleShot(0, this, Guard([this] { Form_Activate(); }));
}

void frmUpdate::Form_Activate() {
    // The run starts only after the check: its timer waits meanwhile.
    const int left = UpdateTimer.isActive() ? UpdateTimer.remainingTime() : -1;
    UpdateTimer.stop();
    QElapsedTimer waited;
    waited.start();
    ui->cmdOK->setEnabled(false);
    setStatus("Connecting to the drink database, please wait....");
    QPointer<frmUpdate> self(this);
    const ConnectionCheck check = CheckConnectionFrom(this);
    if (!self) return;
    ui->cmdOK->setEnabled(true);
    setStatus(QString());
    if (check == ConnectionCheck::Reachable) {
        if (left >= 0) UpdateTimer.start(int(qMax<qint64>(0, left - waited.elapsed())));
        return;
    }
    if (check == ConnectionCheck::Unreachable) ShowConnectionFailure();
    if (self) Forms::Unload(this);
}

void frmUpdate::setStatus(const QString& text) {
    ui->StatusBar1->setPanelText(1, text);
    ui->StatusBar1->repaint();
}

void frmUpdate::setCell(int row, int column, const QString& text) {
    QTableWidget* grid = ui->MSFlexGrid1;
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

void frmUpdate::UpdateTimer_Timer() {
    setStatus("Checking for updates, please wait....");
    UpdateTimer.stop();
    ui->cmdOK->setEnabled(false);
    running_ = true;
    stopRequested_ = false;
    repaint();

    try {
        clearRunFolder();  // what an interrupted run left
        runUpdate();
    } catch (const std::exception& e) {
        const auto* rt = dynamic_cast<const RuntimeError*>(&e);
        // The cause can quote the server (a date, a parser's complaint).
        const QString why = VisibleText(rt ? rt->description() : QString::fromLocal8Bit(e.what()));
        showFailure(stopRequested_ ? QStringLiteral("Update stopped.") : "Update failed: " + why);
        if (!stopRequested_)
            MsgBox("The drink update could not be completed.\r\n\r\n" + why, vbOKOnly,
                   AppInfo::productName() + " Update");
    }
    running_ = false;
    try {
        clearRunFolder();
    } catch (const RuntimeError& e) {
        MsgBox(e.description(), vbOKOnly, AppInfo::productName() + " Update");
    }
    ui->cmdOK->setEnabled(true);
    // Closed while the run worked: it closes now that nothing is left half done.
    if (stopRequested_) cmdOK_Click();
}

void frmUpdate::showFailure(const QString& status) {
    setStatus(status);
    QTableWidget* grid = ui->MSFlexGrid1;
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, 0)->text() == Completed) continue;
        setCell(row, 0, row == rowInWork_ && !stopRequested_ ? rowFailure_ : QStringLiteral("Not imported"));
    }
    rowInWork_ = -1;
}

QByteArray frmUpdate::request(const QString& path) {
    // The window repaints and can be closed while the reply is awaited.
    const QByteArray reply = UrlReader::readBytes(exchange(path), RequestTimeout, XmlLimits::MaxBytes, [this] {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        return !stopRequested_;
    });
    checkStop();
    return reply;
}

void frmUpdate::checkStop() const {
    if (stopRequested_) throw RuntimeError(Err::Cancelled, QStringLiteral("The update was stopped."));
}

void frmUpdate::runUpdate() {
    // The stored day, whatever locale wrote it; one that reads as no date
    // is the program's first date, so that every update is offered.
    const QDate last = ParseLastUpdate(GetRegistryValue(SettingsKey(), "lastUpdate").toString()).value_or(ShippedDrinksDay());
    // Replies are read as text of the Western code page, no longer than a document may be.
    const QString listing = CodePage::toUnicode(request("/SD/GetDrinkUpdates.asp?hash_code=" + ProgramSettings::hashCode() +
                                                        "&last_update=" + ExchangeDateText(last)));
    const QString version = CodePage::toUnicode(request("/SD/PVversion.txt"));

    const QString expected = AppInfo::productName() + " " + QString::number(AppInfo::major()) + "." +
                             QString::number(AppInfo::minor());
    if (version != expected &&
        MsgBox("There is a newer version of " + AppInfo::productName() + " available would you like to download it?",
               vbYesNo, "New version available") == vbYes) {
        RunShellExecute("Open", exchange("/download.asp"), QString(), QString(), 1);
        running_ = false;  // this window closes with the rest
        if (MainWindow* main = TheMainWindow()) main->UnloadForms();
        return;
    }
    checkStop();

    if (Trim(listing).isEmpty()) {
        setStatus("There was a problem downloading the update file");
        MsgBox("Please try again.  If you continue to have problems please contact " + AppInfo::companyName() +
                   " Support at " + ProgramSettings::contactEmail() + ".",
               vbOKCancel, "There was a problem downloading the update file");
        return;
    }

    makeRunFolder();
    const QString listingFile = runFile("drinkUpdates.xml");
    writeFile(listingFile, CodePage::fromUnicode(listing) + "\r\n");
    UpdateDocument.load(listingFile);

    const QDateTime lastTime(last, QTime(0, 0));
    QTableWidget* grid = ui->MSFlexGrid1;
    QStringList queued;
    for (const ListingItem& item : ReadUpdateListing(UpdateDocument)) {
        const std::optional<QDateTime> date = ParseReleaseDate(item.date);
        if (!date) throw RuntimeError(Err::TypeMismatch, QStringLiteral("The release date '%1' is not a date.").arg(item.date));
        if (!(*date > lastTime)) continue;
        const std::optional<QString> count = CountText(item.count);
        if (!count) throw RuntimeError(Err::TypeMismatch, QStringLiteral("The drink count '%1' is not a number.").arg(item.count));
        // The name only picks the address requested; a name that could leave
        // the server's folder is not queued, nor one listed twice.
        if (!IsPlainFileName(item.file) || queued.contains(item.file)) continue;
        queued << item.file;
        const int row = grid->rowCount();
        grid->insertRow(row);
        setCell(row, 0, "Queued For Download");
        setCell(row, 1, VisibleText(item.date));
        setCell(row, 2, *count);
        setCell(row, 3, item.file);
    }
    grid->repaint();

    UpdatesFound = grid->rowCount() > 0;
    if (!UpdatesFound) {
        setStatus("You have the latest update.");
        return;
    }

    // The local copies are named by row.
    auto local = [](int row) { return runFile(QString::number(row + 1) + ".xml"); };
    setStatus("Downloading Drink Updates Please Wait");
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QString file = grid->item(row, 3)->text();
        rowInWork_ = row;
        rowFailure_ = "Download failed";
        setCell(row, 0, "Downloading drink file");
        repaint();
        const QByteArray bytes = request("/SD/" + QString::fromLatin1(QUrl::toPercentEncoding(file)) + ".xml");
        writeFile(local(row), bytes);
        setCell(row, 0, "Download complete");
    }

    setStatus("Adding Drink Updates Please Wait");
    for (int row = 0; row < grid->rowCount(); ++row) {
        checkStop();
        rowInWork_ = row;
        rowFailure_ = "Import failed";
        setCell(row, 0, "Adding drinks to database");
        repaint();
        AddNewRecordsToDatabase(local(row));
        setCell(row, 0, Completed);
        repaint();
        DestroyFile(local(row));
    }
    rowInWork_ = -1;

    // Completed only once its day is stored: otherwise the next run offers
    // the same updates again, and the user is told so.
    if (!SetRegistryValue(SettingsKey(), "lastUpdate", StoredDateText(Today()()), REG_SZ)) {
        const QString why = RegistryWriteFailure();
        setStatus("Drinks added; the date of this update could not be saved.");
        MsgBox(QStringLiteral("The drink updates were added, but the date of this update could not be saved: %1 cannot be "
                              "written%2. The next update will offer them again.")
                   .arg(QDir::toNativeSeparators(RegistryKeyFile(SettingsKey())),
                        why.isEmpty() ? QString() : " (" + why + ")"),
               vbOKOnly, AppInfo::productName() + " Update");
        return;
    }
    setStatus("Drink Database Completed.  Enjoy!");
}

void frmUpdate::cmdOK_Click() {
    ui->cmdOK->setEnabled(false);
    if (UpdatesFound)
        if (MainWindow* main = TheMainWindow()) main->reloadList();
    Forms::Unload(this);
}

void frmUpdate::keyPressEvent(QKeyEvent* e) {
    // Esc presses OK, the cancel button, through the keys every window
    // shares; it reaches the window only while OK is disabled, and then
    // stops a run that is working.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (running_) stopRequested_ = true;
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmUpdate::closeEvent(QCloseEvent* e) {
    // While the run works, closing stops it; the window closes when it has.
    if (running_) {
        stopRequested_ = true;
        e->ignore();
    } else {
        QDialog::closeEvent(e);
    }
}

void frmUpdate::AddNewRecordsToDatabase(const QString& strLocalFileName) {
    ::AddNewRecordsToDatabase(UpdateDocument, strLocalFileName);
}
bool frmUpdate::CheckForDuplicateDrink(const QString& DrinkName) { return ::CheckForDuplicateDrink(DrinkName); }
double frmUpdate::GetNextDrinkID() { return ::GetNextDrinkID(); }
qint32 frmUpdate::GetIngredientID(const XmlNode& ingredientNode) { return ::GetIngredientID(ingredientNode); }
void frmUpdate::DestroyFile(const QString& sFile) { ::DestroyFile(sFile); }

std::function<QDate()>& frmUpdate::Today() {
    static std::function<QDate()> today = [] { return QDate::currentDate(); };
    return today;
}

std::function<void(const QString&)>& frmUpdate::ShellOpen() {
    static std::function<void(const QString&)> open = [](const QString& file) {
        QDesktopServices::openUrl(QUrl::fromUserInput(file));
    };
    return open;
}

void frmUpdate::RunShellExecute(const QString& sTopic, const QString& sFile, const QString& sParams,
                                const QString& sDirectory, qint32 nShowCmd) {
    // The desktop's handler opens a document or address the way its verb
    // "Open" does; the result is not examined.
    ShellOpen()(sFile);
}
