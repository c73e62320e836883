#include "RecipeEditor.h"

#include "CodePage.h"
#include "DBLib.h"
#include "DialogKeys.h"
#include "DrinkListCache.h"
#include "FormHelpers.h"
#include "Ingredients.h"
#include "Lib.h"
#include "ListBox.h"
#include "Lookups.h"
#include "MainServices.h"
#include "MainWindow.h"
#include "MsgBox.h"
#include "RuntimeError.h"
#include "SchemeColors.h"
#include "Skip.h"
#include "StatusBar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringListModel>
#include <algorithm>

namespace {
// The stored-text encoding counts characters in 16 bits.
constexpr int MaxStoredText = 32767;
constexpr int RowHeight = 22;  // rows 360 twips apart with the layout's spacing of 2

// Characters of the text that the Western code page has no place for.
QString unstorable(const QString& text) {
    QString out;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (!CodePage::holds(one) && !out.contains(one)) out += one;
    }
    return out;
}
}  // namespace

RecipeEditor::RecipeEditor() { UnloadOnClose(this); }


void RecipeEditor::bindControls(QPushButton* okButton, QPushButton* exitButton) {
    txtName = findChild<QLineEdit*>(QStringLiteral("txtName"));
    cmbGlass = findChild<QComboBox*>(QStringLiteral("cmbGlass"));
    txtDescription = findChild<QPlainTextEdit*>(QStringLiteral("txtDescription"));
    lstHold = findChild<ListBox*>(QStringLiteral("lstHold"));
    for (int i = 0; i < Rows; ++i) {
        txtAmount[size_t(i)] = findChild<QLineEdit*>(QStringLiteral("txtAmount%1").arg(i + 1));
        cmbIngredient[size_t(i)] = findChild<QComboBox*>(QStringLiteral("cmbIngredient%1").arg(i + 1));
    }
    buttons_ = {okButton, exitButton};
    okButton->setDefault(true);
    SetCancelButton(exitButton);
    lstHold->setVisible(false);

    // The twelve combos show one list: it is filled once and a new
    // ingredient is sorted in once for all of them.
    names_ = new QStringListModel(this);
    for (QComboBox* combo : cmbIngredient) {
        combo->setFixedHeight(RowHeight);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Typing is plain typing: a new ingredient may begin like a known one.
        combo->setCompleter(nullptr);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMaxVisibleItems(20);
        if (auto* view = qobject_cast<QListView*>(combo->view())) view->setUniformItemSizes(true);
    }
    for (QLineEdit* amount : txtAmount) amount->setFixedHeight(RowHeight);
    alignColumns();
}

// The header label spaces its words over the columns below it: the columns
// follow its words in whatever font the system gives.
void RecipeEditor::alignColumns() {
    auto* grid = findChild<QGridLayout*>(QStringLiteral("editorLayout"));
    auto* header = findChild<QLabel*>(QStringLiteral("Label2"));
    if (!grid || !header) return;
    const QString caption = header->text();
    const QFontMetrics fm(header->font());
    const int spacing = grid->horizontalSpacing();
    const int inner = width() - grid->contentsMargins().left() - grid->contentsMargins().right();
    const int amountWidth =
        std::max(50, fm.horizontalAdvance(caption.left(caption.indexOf(QLatin1String("Ingredients")))) - spacing);
    // The directions start under their word, but keep room for their two buttons.
    const int descriptionAt = fm.horizontalAdvance(caption.left(caption.indexOf(QLatin1String("Description"))));
    const int descriptionWidth = std::max(130, inner - descriptionAt);
    const int comboWidth = inner - descriptionWidth - amountWidth - 2 * spacing;
    for (QLineEdit* amount : txtAmount) amount->setFixedWidth(amountWidth);
    for (QComboBox* combo : cmbIngredient) combo->setFixedWidth(comboWidth);
    txtDescription->setFixedWidth(descriptionWidth);
    // The glass sits above the directions, on a line of its own: the name
    // box takes the whole width of the name line.
    cmbGlass->setFixedWidth(std::max(cmbGlass->minimumWidth(), descriptionWidth));
    auto* row = findChild<QHBoxLayout*>(QStringLiteral("buttonLayout"));
    const int buttonWidth = std::min(80, (descriptionWidth - (row ? row->spacing() : 6)) / 2);
    for (QPushButton* button : buttons_) button->setFixedWidth(buttonWidth);
}

void RecipeEditor::applyColors(bool everyControl) {
    SchemeRoles roles;
    roles.everyControl = everyControl;
    for (const char* label : {"Label1", "Label2", "Label3"})
        if (auto* w = findChild<QLabel*>(QLatin1String(label))) roles.titles << w;
    roles.buttons = {buttons_.begin(), buttons_.end()};
    for (int i = 0; i < Rows; ++i) roles.boxes << txtAmount[size_t(i)] << cmbIngredient[size_t(i)];
    roles.boxes << txtName << txtDescription << cmbGlass;
    ApplyColorScheme(this, roles);
}

void RecipeEditor::LoadIngredientNames() {
    MainWindow* main = TheMainWindow();
    QProgressBar* bar = main ? main->progressBar() : nullptr;
    SkipOnFailure([&] {
        // The bar moves once the read has begun, before the first name: a
        // read that cannot begin leaves it as it was.
        bool begun = false;
        const auto begin = [&] {
            if (begun || !bar) return;
            begun = true;
            bar->setRange(1, 15);
            bar->setValue(2);
        };
        ReadIngredientNames([&](const QVariant& name) {
            begin();
            if (!name.isNull()) lstHold->AddItem(name.toString());
        });
        begin();
    });
    SkipOnFailure([&] {
        // The combos are sorted without regard to case, as the list is read.
        QStringList names = lstHold->items();
        std::stable_sort(names.begin(), names.end(), LessNoCase);
        names_->setStringList(names);
        for (int i = 0; i < Rows; ++i) {
            if (bar) bar->setValue(3 + i + 1);
            QComboBox* combo = cmbIngredient[size_t(i)];
            combo->setModel(names_);
            // A new model selects its first item; the rows start empty.
            combo->setCurrentIndex(-1);
            combo->clearEditText();
        }
    });
}

void RecipeEditor::EndLoadProgress() {
    MainWindow* main = TheMainWindow();
    if (!main) return;
    SkipOnFailure([&] { main->setStatusText(QString()); });
    SkipOnFailure([&] { main->progressBar()->setVisible(false); });
}

void RecipeEditor::AddIngredientToCombos(const QString& IngredientName) {
    // Inserting into an empty list would select the new item in every
    // combo; the rows keep what they show.
    std::array<QString, Rows> shown;
    for (int i = 0; i < Rows; ++i) shown[size_t(i)] = cmbIngredient[size_t(i)]->currentText();
    QStringList names = names_->stringList();
    const int at = int(std::upper_bound(names.begin(), names.end(), IngredientName, LessNoCase) - names.begin());
    names_->insertRows(at, 1);
    names_->setData(names_->index(at), IngredientName);
    for (int i = 0; i < Rows; ++i)
        if (cmbIngredient[size_t(i)]->currentText() != shown[size_t(i)])
            cmbIngredient[size_t(i)]->setEditText(shown[size_t(i)]);
}

bool RecipeEditor::CheckNameGiven() {
    if (!Trim(txtName->text()).isEmpty()) return true;
    MsgBox(QStringLiteral("Please Enter Drink Name"), vbOKOnly, QStringLiteral("Drink Name"));
    txtName->setFocus();
    return false;
}

bool RecipeEditor::CheckNameFree(const QString& name) {
    if (FindDrinkID(name) == -1) return true;
    ShowNameTaken();
    return false;
}

void RecipeEditor::ShowNameTaken() {
    MsgBox(QStringLiteral("Drink Name already choosen, Please select another"), vbOKCancel,
           QStringLiteral("Repeated drink name"));
    txtName->setFocus();
}

bool RecipeEditor::CheckGlassChosen() {
    if (!Trim(cmbGlass->currentText()).isEmpty()) return true;
    MsgBox(QStringLiteral("Please Enter Glass Type"), vbOKOnly, QStringLiteral("Glass Type"));
    cmbGlass->setFocus();
    return false;
}

bool RecipeEditor::CheckRows(const std::function<bool(QComboBox*, QLineEdit*)>& rowCheck) {
    for (int i = 0; i < Rows; ++i)
        if (!rowCheck(cmbIngredient[size_t(i)], txtAmount[size_t(i)])) return false;
    return true;
}

bool RecipeEditor::ConfirmDescription() {
    if (!Trim(DescriptionToStore()).isEmpty()) return true;
    return MsgBox(QStringLiteral("Description Is Blank Do You Wish To Continue"), vbYesNo,
                  QStringLiteral("Empty Decription")) == vbYes;
}

bool RecipeEditor::CheckStorableText() {
    struct Field {
        QWidget* control;
        QString text;
        QString what;
    };
    QList<Field> fields{{txtName, StoredName(), QStringLiteral("The drink name")}};
    const QList<Row> recipe = rows();
    for (int i = 0; i < Rows; ++i) {
        if (Trim(recipe[i].ingredient).isEmpty()) continue;  // not stored
        fields.append({cmbIngredient[size_t(i)], recipe[i].ingredient, QStringLiteral("The ingredient of row %1").arg(i + 1)});
        fields.append({txtAmount[size_t(i)], recipe[i].amount, QStringLiteral("The amount of row %1").arg(i + 1)});
    }
    fields.append({txtDescription, DescriptionToStore(), QStringLiteral("The description")});
    for (const Field& f : fields) {
        const QString bad = unstorable(f.text);
        if (!bad.isEmpty()) {
            MsgBox(QStringLiteral("%1 holds characters that can not be stored: %2\n\n"
                                  "Please use only letters, digits and signs of Western European languages.")
                       .arg(f.what, bad),
                   vbOKOnly, QStringLiteral("Unsupported Characters"));
            f.control->setFocus();
            return false;
        }
        // Each line end counts as two characters, as it is stored.
        if (f.text.size() > MaxStoredText) {
            MsgBox(QStringLiteral("%1 is %2 characters long; at most %3 can be stored.\n\nPlease shorten it.")
                       .arg(f.what)
                       .arg(f.text.size())
                       .arg(MaxStoredText),
                   vbOKOnly, QStringLiteral("Text Too Long"));
            f.control->setFocus();
            return false;
        }
    }
    return true;
}

void RecipeEditor::ShowDescription(const QString& stored) {
    txtDescription->setPlainText(stored);
    storedDescription_ = stored;
    shownDescription_ = txtDescription->document()->toRawText();
}

QString RecipeEditor::DescriptionToStore() const {
    QString shown = txtDescription->document()->toRawText();
    // Unchanged directions keep their own line ends and spaces.
    if (shown == shownDescription_) return storedDescription_;
    // Lines typed in the box end as the stored directions do.
    shown.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    shown.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return shown;
}

QString RecipeEditor::StoredName() const { return UCase(Trim(txtName->text())); }

QList<RecipeEditor::Row> RecipeEditor::rows() const {
    QList<Row> out;
    for (int i = 0; i < Rows; ++i) out.append({txtAmount[size_t(i)]->text(), cmbIngredient[size_t(i)]->currentText()});
    return out;
}

bool RecipeEditor::StoreRecipe(const std::function<void(QStringList& created)>& store) {
    QStringList created;
    try {
        Transaction tx(DrinkDatabase);
        store(created);
        tx.commit();
    } catch (const NameTaken&) {
        ShowNameTaken();
        return false;
    } catch (const std::exception& e) {
        const auto* rt = dynamic_cast<const RuntimeError*>(&e);
        MsgBox(QStringLiteral("The drink could not be stored, and nothing has been changed.\n\n%1")
                   .arg(rt ? rt->description() : QString::fromLocal8Bit(e.what())),
               vbOKOnly, QStringLiteral("Drink Not Stored"));
        return false;
    }
    for (const QString& name : created) AddIngredientToCombos(name);
    return true;
}

void RecipeEditor::ListInMainWindow(const QString& name) {
    MainWindow* main = TheMainWindow();
    if (!main) return;
    main->addDrinkName(name);
    if (!main->showsAllDrinks()) main->reloadList();
}
