#include "ReferenceList.h"

#include "DBLib.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "SchemeColors.h"
#include "ui_ReferenceList.h"

#include <QShowEvent>

ReferenceList::ReferenceList(const QString& caption, int widthTwips, int heightTwips)
    : ui(std::make_unique<Ui::ReferenceList>()) {
    ui->setupUi(this);
    setWindowTitle(caption);
    SetUpWindow(this, {.flags = FixedDialog, .size = {widthTwips / 15, heightTwips / 15}}, MainWindowWidget);
    UnloadOnClose(this);
    connect(ui->List1, &ListBox::Click, this, Guard([this] { List1_Click(); }));
}

ReferenceList::~ReferenceList() = default;

ListBox* ReferenceList::List1() const { return ui->List1; }
QPlainTextEdit* ReferenceList::txtDescription() const { return ui->txtDescription; }

void ReferenceList::applyColors() {
    ApplyColorScheme(this, SchemeRoles{.everyControl = false, .titles = {}, .boxes = {ui->List1, ui->txtDescription}, .buttons = {}});
}

void ReferenceList::showEvent(QShowEvent* e) {
    if (!activated_ && !e->spontaneous()) {
        activated_ = true;
        RunGuarded([this] { Form_Activate(); });
    }
    QDialog::showEvent(e);
}

frmSubs::frmSubs() : ReferenceList(QStringLiteral("Ingredient Substitutes"), 3660, 4035) {
    setObjectName(QStringLiteral("frmSubs"));
    List1()->setSorted(true);
}

void frmSubs::Form_Activate() {
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT * FROM Ingredients WHERE Substitute IS NOT NULL"));
    for (; !rs->eof(); rs->moveNext()) List1()->AddItem(rs->field(QStringLiteral("Ingredient")).toString());
    rs->close();
    // Icon and colours come once the list is filled.
    applyColors();
}

void frmSubs::List1_Click() {
    txtDescription()->clear();
    const QString chosen = List1()->Text();
    if (chosen.isEmpty()) return;

    // Names compare without case: the row spelt exactly as listed comes
    // first, and only a row that has a group can give one.
    RecordsetPtr group = OpenReadOnlyRecordset(
        QStringLiteral("SELECT Substitute FROM Ingredients WHERE Ingredient = ? AND Substitute IS NOT NULL "
                       "ORDER BY (Ingredient = ? COLLATE BINARY) DESC"),
        {chosen, chosen});
    if (group->eof()) return;  // removed since the list was filled
    const QVariant number = group->field(0);
    group->close();

    QString others;
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT * FROM Ingredients WHERE Substitute = ?"), {number});
    for (; !rs->eof(); rs->moveNext()) {
        const QString name = rs->field(QStringLiteral("Ingredient")).toString();
        if (name != chosen) others += name + QStringLiteral("\r\n");
    }
    rs->close();
    txtDescription()->setPlainText(others);
}

frmTips::frmTips() : ReferenceList(QStringLiteral("Bartending Tips"), 4815, 3750) {
    setObjectName(QStringLiteral("frmTips"));
    RunGuarded([this] { Form_Load(); });
}

void frmTips::Form_Load() { applyColors(); }

void frmTips::Form_Activate() {
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT * FROM Tips"));
    for (; !rs->eof(); rs->moveNext()) List1()->AddItem(rs->field(QStringLiteral("Title")).toString());
    rs->close();
}

void frmTips::List1_Click() {
    const QString title = List1()->Text();
    QString text;
    if (!title.isEmpty()) {
        RecordsetPtr rs = OpenReadOnlyRecordset(
            QStringLiteral("SELECT Description FROM Tips WHERE Title = ? ORDER BY (Title = ? COLLATE BINARY) DESC"),
            {title, title});
        if (!rs->eof()) text = rs->field(0).toString();  // a Null description reads as ""
        rs->close();
    }
    txtDescription()->setPlainText(text);
}
