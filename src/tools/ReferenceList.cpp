/*
 * A base dialog holds a list and a description box. Its size is given in twips, at 15 per pixel.
 * The first non-spontaneous show event calls the subclass's Form_Activate to fill the list, and a
 * click on List1 calls its List1_Click. frmSubs fills the list with substitute ingredients, and
 * frmTips fills it with tip titles.
 */
#include "ReferenceList.h"

#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "References.h"
#include "SchemeColors.h"
#include "ui_ReferenceList.h"

#include <QShowEvent>

ReferenceList::ReferenceList(const QString& caption, int widthTwips, int heightTwips)
    : ui(std::make_unique<Ui::ReferenceList>()) {
    ui->setupUi(this);
    setWindowTitle(caption);
    // 3660 by 4035 twips becomes 244 by 269 pixels.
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
    // activated_ fills the list only once per dialog, so showing it again adds no duplicates;
    // spontaneous show events from the window system do not count.
    if (!activated_ && !e->spontaneous()) {
        activated_ = true;
        RunGuarded([this] { Form_Activate(); });
    }
    QDialog::showEvent(e);
}

frmSubs::frmSubs() : ReferenceList(QStringLiteral("Ingredient Substitutes"), 3660, 4035) {
    setObjectName(QStringLiteral("frmSubs"));
    // Sorting is switched on before Form_Activate adds any names.
    List1()->setSorted(true);
}

void frmSubs::Form_Activate() {
    ReadSubstituteIngredients([this](const QString& name) { List1()->AddItem(name); });
    // Icon and colours come once the list is filled.
    applyColors();
}

void frmSubs::List1_Click() {
    txtDescription()->clear();
    const QString chosen = List1()->Text();
    // With no entry chosen, the description stays cleared.
    if (chosen.isEmpty()) return;

    const std::optional<QStringList> group = OtherSubstitutes(chosen);
    if (!group) return;  // removed since the list was filled
    QString others;
    // Each other member of the group goes on its own line, ending in CR LF.
    for (const QString& name : *group) others += name + QStringLiteral("\r\n");
    txtDescription()->setPlainText(others);
}

frmTips::frmTips() : ReferenceList(QStringLiteral("Bartending Tips"), 4815, 3750) {
    setObjectName(QStringLiteral("frmTips"));
    // Tips take their colours at construction, while substitutes take them after the list is
    // filled.
    RunGuarded([this] { Form_Load(); });
}

void frmTips::Form_Load() { applyColors(); }

void frmTips::Form_Activate() {
    ReadTipTitles([this](const QString& title) { List1()->AddItem(title); });
}

void frmTips::List1_Click() {
    txtDescription()->setPlainText(TipText(List1()->Text()));
}
