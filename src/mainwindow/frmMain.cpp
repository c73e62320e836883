#include "frmMain.h"

#include "AppInfo.h"
#include "ColorScheme.h"
#include "Colors.h"
#include "CustomDat.h"
#include "DBLib.h"
#include "Drinks.h"
#include "HandlerGuard.h"
#include "Lib.h"
#include "ListBox.h"
#include "Lookups.h"
#include "MainServices.h"
#include "ModuleRegistry.h"
#include "MsgBox.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "Skip.h"
#include "StatusBar.h"
#include "TickCount.h"
#include "VisibleText.h"
#include "frmSplash.h"
#include "ui_frmMain.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QApplication>
#include <QScreen>
#include <QShortcut>

#include <exception>
#include <utility>

namespace {
std::vector<std::pair<QString, Opener>>& openers() {
    static std::vector<std::pair<QString, Opener>> v;
    return v;
}
const Opener* openerOf(const QString& item) {
    for (const auto& [bound, open] : openers())
        if (bound == item) return &open;
    return nullptr;
}

// Marks the items whose handler is the main window's own.
constexpr char kOwnHandler[] = "pourwiseOwnHandler";

QStringList& registrationFaults() {
    static QStringList faults;
    return faults;
}

// A registration that cannot work is a programming fault: a debug build
// stops at once, a release build says so and goes on (and the tests fail).
void registrationFault(const QString& what) {
    registrationFaults() << what;
#ifndef NDEBUG
    qFatal("%s", qUtf8Printable(what));
#else
    qWarning("%s", qUtf8Printable(what));
#endif
}

// Items the window handles itself may open a registered window in their
// handler (Add, Modify, Submit); any other item runs its opener directly.
void checkOpenerItem(const frmMain& main, const QString& item) {
    if (!main.findChild<QAction*>(item, Qt::FindDirectChildrenOnly))
        registrationFault(QStringLiteral("An opener is registered for %1, which the main window has no menu item for").arg(item));
}
}  // namespace

// The artwork lives in a static library: make sure it is linked in.
static void initArtwork() { Q_INIT_RESOURCE(mainwindow); }

frmMain* MainForm() { return Forms::find<frmMain>(); }
MainWindow* TheMainWindow() { return MainForm(); }
QWidget* MainWindowWidget() { return MainForm(); }

QStringList TakeRegistrationFaults() { return std::exchange(registrationFaults(), {}); }

void RegisterOpener(const QString& item, Opener open) {
    auto& all = openers();
    if (open && openerOf(item)) registrationFault(QStringLiteral("The menu item %1 has two openers").arg(item));
    // An empty opener unbinds the item.
    std::erase_if(all, [&item](const auto& entry) { return entry.first == item; });
    if (!open) return;
    all.emplace_back(item, std::move(open));
    // Registered while the window is up (its own walk has passed).
    if (const frmMain* main = MainForm()) checkOpenerItem(*main, item);
}

frmMain::frmMain() : ui(std::make_unique<Ui::frmMain>()) {
    initArtwork();
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/artwork/pourwise.png")));
    // Fixed thin border, minimize but no maximize; the status bar is part of the client area.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    ui->StatusBar1->setPanels({1440 / 15, 6525 / 15, 1440 / 15});
    ui->centralwidget->setFixedSize(631, 441);
    setFixedSize(sizeHint());
    if (QScreen* screen = QApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
    SetBackColor(this, 0xE0E0E0);
    // A failure that stops a list load must not leave the menus locked (the
    // window could not be closed) nor the list hidden.
    SetFailureCleanup([] {
        frmMain* main = MainForm();
        if (!main || main->loading_ || main->ui->mnuExit->isEnabled()) return;
        EnableMainMenus();
        main->lstDrinks()->setVisible(true);
        main->ProgressBar1()->setVisible(false);
    });

    ui->lstDrinks->setSorted(true);
    ui->lstDrinksCopy->setSorted(true);
    // It only stands in while the drink list is hidden, behind it otherwise:
    // never a tab stop the user cannot see.
    ui->lstDrinksCopy->setFocusPolicy(Qt::NoFocus);
    ui->Image2->setPixmap(QPixmap(QStringLiteral(":/artwork/image2.png")));
    ui->ProgressBar1->setVisible(false);
    ui->lstAddCustom->setVisible(false);
    ui->Command1->setVisible(false);
    ui->lblDescription->setContextMenuPolicy(Qt::NoContextMenu);
    ui->txtSearch->setContextMenuPolicy(Qt::DefaultContextMenu);

    for (QAction* hidden : {ui->mnuAddPrint, ui->mnuClearQueue, ui->mnuPrintDrinks, ui->mnuPrintIndex, ui->mnuDrinkList,
                            ui->mnuResetDatabase})
        hidden->setVisible(false);
    for (QAction* off : {ui->mnuClearQueue, ui->mnuPrintDrinks}) off->setEnabled(false);
    // The hidden reset item keeps its shortcut.
    auto* reset = new QShortcut(QKeySequence(QStringLiteral("Shift+Ctrl+F12")), this);
    connect(reset, &QShortcut::activated, this, Guard([this] { mnuResetDatabase_Click(); }));

    SlideShowTimer.setInterval(8000);
    Timer.setInterval(8000);
    Timer.start();
    TimerClearPerformance.setInterval(10000);

    connectHandlers();
    Form_Load();
}

frmMain::~frmMain() = default;

ListBox* frmMain::lstDrinks() const { return ui->lstDrinks; }
ListBox* frmMain::lstIngredients() const { return ui->lstIngredients; }
ListBox* frmMain::lstAddCustom() const { return ui->lstAddCustom; }
QProgressBar* frmMain::ProgressBar1() const { return ui->ProgressBar1; }
PanelStatusBar* frmMain::StatusBar1() const { return ui->StatusBar1; }
// The name as listed; the label shows its control characters visibly.
QString frmMain::lblDrinkText() const { return shownName_; }
QString frmMain::lblGlassTypeText() const { return ui->lblGlassType->text(); }
QString frmMain::lblDescriptionText() const { return ui->lblDescription->toPlainText(); }

QStringList frmMain::drinkNames() const { return ui->lstDrinks->items(); }
QString frmMain::selectedDrink() const { return ui->lstDrinks->Text(); }
void frmMain::showDrink(int row) { ui->lstDrinks->setListIndex(row); }
ShownRecipe frmMain::shownRecipe() const {
    return {lblDrinkText(), ui->lstIngredients->items(), lblDescriptionText(), lblGlassTypeText()};
}
void frmMain::addDrinkName(const QString& name) {
    ui->lstDrinks->AddItem(name);
    BuildLetterIndex();  // positions after the new entry moved down
}
void frmMain::removeSelectedDrinkName() {
    if (ui->lstDrinks->ListIndex() >= 0) ui->lstDrinks->RemoveItem(ui->lstDrinks->ListIndex());
}
bool frmMain::showsAllDrinks() const { return ui->mnuView_ShowAllDrinks->isChecked(); }
void frmMain::setStatusText(const QString& text) { ui->StatusBar1->setPanelText(1, text); }
void frmMain::setPrintQueueOpen(bool open) {
    ui->mnuClearQueue->setEnabled(open);
    intNumberQueue = open ? 1 : 0;
}

void frmMain::connectHandlers() {
    connect(ui->lstDrinks, &ListBox::Click, this, Guard([this] { lstDrinks_Click(); }));
    connect(ui->lstDrinks, &ListBox::MouseDown, this, [this](int b) { ShowEditPopup(b); });
    connect(ui->lstIngredients, &ListBox::MouseUp, this, [this](int b) { ShowEditPopup(b); });
    connect(ui->Command1, &QPushButton::clicked, this, Guard([this] { Command1_Click(); }));
    ui->txtSearch->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(ui->Image1), static_cast<QWidget*>(ui->Image2), static_cast<QWidget*>(ui->Label1),
                       static_cast<QWidget*>(ui->Label3), static_cast<QWidget*>(ui->Label4), static_cast<QWidget*>(ui->lblDrink),
                       static_cast<QWidget*>(ui->lblGlassType), static_cast<QWidget*>(ui->picglass),
                       static_cast<QWidget*>(ui->ProgressBar1), ui->lblDescription->viewport(), static_cast<QWidget*>(ui->centralwidget)})
        w->installEventFilter(this);

    connect(&SlideShowTimer, &QTimer::timeout, this, Guard([this] { SlideShowTimer_Timer(); }));
    connect(&TimerClearPerformance, &QTimer::timeout, this, Guard([this] { TimerClearPerformance_Timer(); }));

    const QList<std::pair<QAction*, void (frmMain::*)()>> handlers = {
        {ui->mnuExit, &frmMain::mnuExit_Click},
        {ui->mnuAdd, &frmMain::mnuAdd_Click},
        {ui->mnuDelete, &frmMain::mnuDelete_Click},
        {ui->mnuModifyDrink, &frmMain::mnuModifyDrink_Click},
        {ui->mnuAddShoppingList, &frmMain::mnuAddShoppingList_Click},
        {ui->mnuMarkAsFavorite, &frmMain::mnuMarkAsFavorite_Click},
        {ui->mnuRemoveFromFavorites, &frmMain::mnuRemoveFromFavorites_Click},
        {ui->mnuSubmitDrink, &frmMain::mnuSubmitDrink_Click},
        {ui->mnuView_ShowAllDrinks, &frmMain::mnuView_ShowAllDrinks_Click},
        {ui->mnuView_ShowFavorites, &frmMain::mnuView_ShowFavorites_Click},
        {ui->mnuView_SearchDrinksAvailableWithCurrentStock, &frmMain::mnuView_SearchDrinksAvailableWithCurrentStock_Click},
        {ui->mnuView_SearchAllNonAlcoholicDrinks, &frmMain::mnuView_SearchAllNonAlcoholicDrinks_Click},
        {ui->mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock, &frmMain::mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock_Click},
        {ui->mnuView_SaveDrinkListOnExit, &frmMain::mnuView_SaveDrinkListOnExit_Click},
        {ui->mnuContent, &frmMain::mnuContent_Click},
        {ui->mnuResetDatabase, &frmMain::mnuResetDatabase_Click},
    };
    for (const auto& [a, handler] : handlers) {
        // Check marks are the handlers' business, not the menu's.
        if (a->isCheckable()) connect(a, &QAction::triggered, a, [item = a](bool on) { item->setChecked(!on); });
        connect(a, &QAction::triggered, this, Guard([this, h = handler] { (this->*h)(); }));
        a->setProperty(kOwnHandler, true);
    }
    connectOpeners();
}

void frmMain::connectOpeners() {
    // Looked up when chosen, so an opener registered later still opens.
    for (QAction* a : findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        if (a->objectName().isEmpty() || a->property(kOwnHandler).toBool()) continue;
        connect(a, &QAction::triggered, this, Guard([this, item = a->objectName()] { openWindow(item); }));
    }
    for (const auto& entry : openers()) checkOpenerItem(*this, entry.first);
}

bool frmMain::hasWindow(const QString& item) const { return openerOf(item) != nullptr; }
bool frmMain::hasWindow(MenuItem item) const { return hasWindow(((*ui).*item)->objectName()); }
bool frmMain::openWindow(MenuItem item) { return openWindow(((*ui).*item)->objectName()); }

bool frmMain::openWindow(const QString& item) {
    const Opener* open = openerOf(item);
    if (!open) return false;
    // Copied: an opener may register others while it runs.
    const Opener run = *open;
    run(*this);
    return true;
}

void frmMain::applyColorScheme() {
    // Every control with a back colour; images have none.
    // The window's own controls, not the parts they are built of.
    const QSet<QObject*> images{ui->Image1, ui->Image2, ui->picglass};
    const QList<QWidget*> controls = ui->centralwidget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : controls) {
        if (images.contains(w)) continue;
        SkipOnFailure([&] { SetBackColor(w, ColorScheme.BackgroundColor); });
    }
    for (QWidget* w : {static_cast<QWidget*>(ui->lstDrinks), static_cast<QWidget*>(ui->lblGlassType),
                       static_cast<QWidget*>(ui->lstIngredients), static_cast<QWidget*>(ui->lblDescription),
                       static_cast<QWidget*>(ui->lblDrink), static_cast<QWidget*>(ui->txtSearch)})
        SkipOnFailure([&] { SetForeColor(w, ColorScheme.TextColor); });
    for (QWidget* w : {ui->Label1, ui->Label5, ui->Label3, ui->Label4})
        SkipOnFailure([&] { SetForeColor(w, ColorScheme.TitleColor); });
    for (QWidget* w : {static_cast<QWidget*>(ui->txtSearch), static_cast<QWidget*>(ui->lstDrinks),
                       static_cast<QWidget*>(ui->lstDrinksCopy)})
        SkipOnFailure([&] { SetBackColor(w, ColorScheme.TextListBoxColor); });
    // The status bar has no colours of its own: its panels stay readable
    // whatever the scheme.
    SkipOnFailure([&] { KeepSystemColors(ui->StatusBar1); });
}

void frmMain::Form_Load() {
    setWindowTitle(AppInfo::productName());
    SetBackColor(this, ColorScheme.BackgroundColor);
    // From here on a failing statement is skipped and the load goes on.
    SkipOnFailure([&] { applyColorScheme(); });
    SkipOnFailure([&] { KeepSystemColors(ui->menubar); });
    SkipOnFailure([&] {
        for (const QString& e : ReadSlideShowList()) ui->lstAddCustom->AddItem(e);
    });
    SkipOnFailure([&] { StartSlideShow(); });
    intNumberQueue = 0;
    SkipOnFailure([&] { ConnectDatabase(); });
    // Said once here, with its cause, rather than at the first command.
    SkipOnFailure([&] {
        if (!DrinkDatabase)
            MsgBox(QStringLiteral("The drink database cannot be opened, so the drink list is empty.\n\n%1")
                       .arg(DrinkDatabaseOpenFailure().isEmpty() ? QDir::toNativeSeparators(DrinkDatabasePath())
                                                                 : DrinkDatabaseOpenFailure()),
                   vbOKOnly);
    });
    SkipOnFailure([&] {
        if (DrinkDatabaseReadOnly())
            MsgBox(QStringLiteral("The drink database %1 is read-only: drinks can be looked up, but changes cannot be "
                                  "saved (new, modified or deleted drinks, favourites, stock and the shopping list).")
                       .arg(QDir::toNativeSeparators(DrinkDatabasePath())),
                   vbOKOnly);
    });
    SkipOnFailure([&] {
        if (GetRegistryValue(SettingsKey(), "saveDrinkListInExit").toString() == "1") {
            ui->mnuView_SaveDrinkListOnExit->setChecked(true);
            RestoreDrinkListSelection();
        } else {
            ui->mnuView_SaveDrinkListOnExit->setChecked(false);
        }
    });
    SkipOnFailure([&] { ui->lstDrinks->setVisible(false); });
    // A file that opens but cannot be read through (cut short, damaged)
    // fails here: that too is said now, not at the first command.
    QString loadFailure;
    SkipOnFailure([&] {
        try {
            LoadDrinks(true);
        } catch (const RuntimeError& e) {
            loadFailure = e.description();
            throw;
        }
    });
    // A load stopped by a failure must not leave the menus disabled.
    SkipOnFailure([&] { EnableMainMenus(); });
    SkipOnFailure([&] { ui->ProgressBar1->setVisible(false); });
    SkipOnFailure([&] { ui->lstDrinks->setVisible(true); });
    SkipOnFailure([&] { BuildLetterIndex(); });
    SkipOnFailure([&] {
        if (DrinkDatabase && !loadFailure.isEmpty())
            MsgBox(QStringLiteral("The drink database %1 cannot be read, so the drink list is incomplete.\n\n%2")
                       .arg(QDir::toNativeSeparators(DrinkDatabasePath()), loadFailure),
                   vbOKOnly);
    });
    SkipOnFailure([&] {
        if (auto* splash = Forms::find<frmSplash>()) splash->UnloadSplashScreen();
    });
}

void frmMain::RestoreDrinkListSelection() {
    for (QAction* item : {ui->mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock,
                          ui->mnuView_SearchAllNonAlcoholicDrinks, ui->mnuView_ShowAllDrinks,
                          ui->mnuView_SearchDrinksAvailableWithCurrentStock, ui->mnuView_ShowFavorites})
        item->setChecked(false);
    // A stored code that names no view (missing, not a number, out of range)
    // would leave the list empty with nothing ticked: the first-run view
    // takes its place.
    const QVariant stored = GetRegistryValue(SettingsKey(), "saveDrinkListSelection");
    int code = 0;
    try {
        if (!stored.toString().isEmpty()) code = CInt(stored);
    } catch (const RuntimeError&) {
    }
    if (code < 1 || code > 5) code = 1;
    viewItems()[size_t(code - 1)]->setChecked(true);
}

std::array<QAction*, 5> frmMain::viewItems() const {
    return {ui->mnuView_ShowAllDrinks, ui->mnuView_SearchDrinksAvailableWithCurrentStock,
            ui->mnuView_SearchAllNonAlcoholicDrinks, ui->mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock,
            ui->mnuView_ShowFavorites};
}

void frmMain::lstDrinks_Click() {
    shownRow_.clear();
    try {
        showSelectedDrink();
    } catch (const RuntimeError& e) {
        if (shownRow_.isEmpty()) throw;
        // A bare "Overflow" does not say which of thousands of rows is odd.
        const QString name = shownName_.size() > 60 ? shownName_.left(60) + "..." : shownName_;
        throw RuntimeError(e.number(),
                           QStringLiteral("%1\n\nThe drink %2 (ID %3) cannot be shown whole.").arg(e.description(), name, shownRow_),
                           e.engineCode());
    }
}

void frmMain::showSelectedDrink() {
    ListBox* list = ui->lstDrinks;
    const int index = list->ListIndex();
    const int count = list->ListCount();
    if (index == -1) {
        ui->StatusBar1->setPanelText(3, QStringLiteral("0 Drink of %1").arg(count));
        return;
    }
    ui->StatusBar1->setPanelText(3, QStringLiteral("%1 Drink of %2").arg(index + 1).arg(count));
    shownName_ = list->List(index);

    const DrinkReadScope read;
    const std::optional<DrinkRow> drink = ReadDrink(shownName_);
    // Nothing of the previous drink may stay: every part is cleared before
    // any part of this one is read, so a part that cannot be read shows empty.
    ui->lstIngredients->Clear();
    ui->lblDrink->setText(VisibleText(shownName_));
    ui->lblDescription->setPlainText(QString());
    ui->lblGlassType->setText(QString());
    ui->picglass->clear();
    // The list is out of date when the name has no row: nothing more to show.
    if (!drink) return;
    shownRow_ = drink->id.isNull() ? QStringLiteral("(none)") : drink->id.toString();

    // A part that fails does not stop the others; the first failure is
    // reported once the rest is shown.
    std::exception_ptr failure;
    auto part = [&failure](auto&& show) {
        try {
            show();
        } catch (const std::exception&) {
            if (!failure) failure = std::current_exception();
        }
    };
    part([&] {
        if (!CBool(drink->submitted)) {
            ui->mnuSubmitDrink->setVisible(true);
            submissionDrink_ = CLng(drink->id);
        } else {
            ui->mnuSubmitDrink->setVisible(false);
        }
    });
    part([&] {
        const bool favorite = CBool(drink->favorite);
        ui->mnuMarkAsFavorite->setVisible(!favorite);
        ui->mnuRemoveFromFavorites->setVisible(favorite);
    });

    shownDrinkId_ = CLng(drink->id);
    const QList<RecipeLine> lines = ReadRecipeLines(shownDrinkId_);
    part([&] { ui->lblDescription->setPlainText(DecodeText(drink->description)); });

    const QVariant glass = drink->glassType;
    part([&] {
        const QPixmap picture =
            LoadPictureFile(ProgramFile("Images/" + (glass.isNull() ? QString() : QString::number(CInt(glass))) + ".gif"));
        if (!picture.isNull()) {
            ui->picglass->setPixmap(picture);
            ui->picglass->resize(picture.size());
        }
    });
    QString glassName;
    try {
        glassName = GetGlassTypeName(CInt(glass));
    } catch (const RuntimeError&) {
        // A glass number the database does not know: the recipe still shows.
    }
    ui->lblGlassType->setText(glassName);

    for (const RecipeLine& recipeLine : lines) {
        part([&] {
            QString line = DecodeText(recipeLine.amount);
            // A line without an ingredient (its row gone, or no ID at all)
            // shows its amount alone.
            ingredientId_ = recipeLine.ingredientId.isNull() ? 0 : CLng(recipeLine.ingredientId);
            if (recipeLine.hasIngredient) {
                if (!line.trimmed().isEmpty()) line += ' ';
                line += recipeLine.ingredient.toString().trimmed();
            }
            line.remove('|');
            if (!line.isEmpty()) ui->lstIngredients->AddItem(line);
        });
    }
    if (failure) std::rethrow_exception(failure);
}

void frmMain::Command1_Click() {
    for (Counter = 0; Counter < ui->lstDrinks->ListCount(); ++Counter) {
        ui->lstDrinks->setListIndex(Counter);
        lstDrinks_Click();
        Pause(0);
    }
}

void frmMain::ShowEditPopup(int Button) {
    if (Button == 2) ui->mnuTools->popup(QCursor::pos());
}

void frmMain::mouseReleaseEvent(QMouseEvent* e) {
    // Only the window's background: the status bar has no such handler.
    QWidget* under = childAt(e->position().toPoint());
    if (!under || under == ui->centralwidget) ShowEditPopup(VbButtons(e->buttons() | e->button()));
    QMainWindow::mouseReleaseEvent(e);
}

bool frmMain::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ui->txtSearch) {
        // Ctrl+A is "Add Drink" here, not the box's select-all.
        if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->matches(QKeySequence::SelectAll)) {
            e->ignore();
            return true;
        }
        if (e->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(e);
            RunGuarded([&] { txtSearch_KeyUp(VbKeyCode(k->key()), VbShift(k->modifiers())); });
        }
        return false;
    }
    int button = 0;
    if (watched == ui->ProgressBar1 && e->type() == QEvent::MouseMove)
        button = VbButtons(static_cast<QMouseEvent*>(e)->buttons());
    else if (watched != ui->ProgressBar1 && e->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        // The background itself, not a control without a handler (Label5) on it.
        if (watched == ui->centralwidget && ui->centralwidget->childAt(m->position().toPoint())) return false;
        button = VbButtons(m->buttons() | m->button());
    }
    if (button == 2) {
        ShowEditPopup(button);
        return true;  // once, not again from the parent
    }
    return QMainWindow::eventFilter(watched, e);
}

void frmMain::closeEvent(QCloseEvent* e) {
    bool cancel = false;
    RunGuarded([&] { Form_QueryUnload(cancel); });
    if (cancel) {
        e->ignore();
        return;
    }
    if (!closing_) {
        closing_ = true;
        RunGuarded([&] { Form_Unload(); });
    }
    e->accept();
}
