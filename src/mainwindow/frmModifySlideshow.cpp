#include "frmModifySlideshow.h"

#include "CommonDialog.h"
#include "CustomDat.h"
#include "DialogKeys.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "ListBox.h"
#include "MsgBox.h"
#include "RuntimeError.h"
#include "SchemeColors.h"
#include "frmMain.h"
#include "ui_frmModifySlideshow.h"

#include <QImageReader>


namespace {
constexpr int KeyDelete = 46;

QString PictureFilter() {
    // Every kind of picture the slide show can show, the usual ones first.
    QStringList patterns;
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (const char* usual : {"bmp", "gif", "jpg", "jpeg", "png", "ico", "cur"})
        if (readable.contains(usual)) patterns << QStringLiteral("*.") + QLatin1String(usual);
    for (const QByteArray& format : readable) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format).toLower();
        if (!patterns.contains(pattern)) patterns << pattern;
    }
    return QStringLiteral("Picture Files|") + patterns.join(QLatin1Char(';'));
}
}  // namespace

frmModifySlideshow::frmModifySlideshow() : ui(std::make_unique<Ui::frmModifySlideshow>()) {
    ui->setupUi(this);
    SetCancelButton(ui->cmdCancel);
    SetUpWindow(this, {.flags = FixedDialog, .size = {5325 / 15, 3945 / 15}}, MainWindowWidget);
    // Esc and the close box unload it too, so the next opening reads the
    // file afresh.
    UnloadOnClose(this);

    connect(ui->cmdAddCustom, &QPushButton::clicked, this, Guard([this] { cmdAddCustom_Click(); }));
    connect(ui->cmdExit, &QPushButton::clicked, this, Guard([this] { cmdExit_Click(); }));
    connect(ui->cmdCancel, &QPushButton::clicked, this, Guard([this] { cmdCancel_Click(); }));
    connect(ui->lstAddCustom, &ListBox::KeyDown, this,
            [this](int key, int shift) { RunGuarded([&] { lstAddCustom_KeyDown(key, shift); }); });

    // A failing load is reported and the window still opens.
    RunGuarded([this] { Form_Load(); });
}

frmModifySlideshow::~frmModifySlideshow() = default;

ListBox* frmModifySlideshow::lstAddCustom() const { return ui->lstAddCustom; }

void frmModifySlideshow::Form_Load() {
    // Here the buttons take the window's colour, not the button colour.
    ApplyColorScheme(this, SchemeRoles{.everyControl = true,
                                       .titles = {ui->Label1},
                                       .boxes = {ui->lstAddCustom},
                                       .buttons = {}});

    const QString path = CustomDatPath();
    QStringList entries;
    try {
        entries = ReadCustomDat(path);
    } catch (const RuntimeError& e) {
        if (e.number() != Err::FileNotFound) {
            unreadable_ = true;
            MsgBox(QStringLiteral("The picture list could not be read:\n%1\n\n%2\n\n"
                                  "The list is shown empty, and Save/Exit will not overwrite the file.")
                       .arg(path, e.description()));
            return;
        }
        WriteCustomDat(path, {});
        entries = ReadCustomDat(path);
    }
    for (const QString& entry : entries) ui->lstAddCustom->AddItem(entry);
}

void frmModifySlideshow::cmdAddCustom_Click() {
    CommonDialog& dialog = CD1();
    dialog.Filter = PictureFilter();
    dialog.CancelError = true;
    try {
        dialog.ShowOpen();
    } catch (const RuntimeError& e) {
        if (e.number() == Err::Cancelled) return;
        throw;
    }
    // The list is stored in the Western code page: a path it cannot hold
    // would come back naming another file.
    if (!CustomDatHolds(dialog.FileName)) {
        MsgBox(QStringLiteral("The picture %1 cannot be added: its name or folder holds characters that the picture "
                              "list cannot store.\n\nRename the file or move it to another folder, then add it again.")
                   .arg(dialog.FileName));
        return;
    }
    ui->lstAddCustom->AddItem(dialog.FileName);
}

void frmModifySlideshow::lstAddCustom_KeyDown(int KeyCode, int Shift) {
    Q_UNUSED(Shift);
    if (KeyCode != KeyDelete) return;
    ListBox* list = ui->lstAddCustom;
    if (!list->Text().isEmpty()) list->RemoveItem(list->ListIndex());
}

void frmModifySlideshow::cmdExit_Click() {
    if (unreadable_) {
        MsgBox(QStringLiteral("The picture list could not be read when this window opened, so it is not saved: "
                              "saving would replace the pictures in it.\n\nClose this window with Cancel."));
        return;
    }
    const QString path = CustomDatPath();
    try {
        WriteCustomDat(path, ui->lstAddCustom->items());
    } catch (const RuntimeError& e) {
        // The window stays open, so the changes can be saved once there is
        // room, or dropped with Cancel.
        MsgBox(QStringLiteral("The picture list could not be saved:\n%1\n\nThe list stored before is kept.")
                   .arg(e.description()));
        return;
    }
    // The show goes on from the old list until the new one has been read back.
    QStringList saved;
    try {
        saved = ReadSlideShowList();
    } catch (const RuntimeError& e) {
        MsgBox(QStringLiteral("The picture list was saved but could not be read back:\n%1\n\n"
                              "The slide show goes on with the pictures it had.")
                   .arg(e.description()));
        return;
    }
    if (frmMain* main = MainForm()) {
        ListBox* shown = main->lstAddCustom();
        shown->Clear();
        for (const QString& entry : saved) shown->AddItem(entry);
    }
    Forms::Unload(this);
}

void frmModifySlideshow::cmdCancel_Click() { Forms::Unload(this); }
