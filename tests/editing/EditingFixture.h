#pragma once
#include "Lib.h"
#include "MainWindowFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

// The main window running on the fixture database, with helpers to work the
// recipe editors' controls by name and to read back what was stored.
class EditingTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QWidget& started = start();
        main = &started;
    }

    template <class T>
    static T* control(QWidget* window, const QString& name) {
        T* c = window->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    static QLineEdit* amount(QWidget* w, int row) { return control<QLineEdit>(w, QStringLiteral("txtAmount%1").arg(row)); }
    static QComboBox* ingredient(QWidget* w, int row) {
        return control<QComboBox>(w, QStringLiteral("cmbIngredient%1").arg(row));
    }
    static QStringList items(QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
        return out;
    }

    struct Line {
        int row;
        QString amount;
        QString ingredient;
    };
    // Types a recipe into an editor as a user would.
    static void enter(QWidget* w, const QString& name, const QString& glass, const QList<Line>& lines,
                      const QString& description) {
        control<QLineEdit>(w, "txtName")->setText(name);
        auto* glasses = control<QComboBox>(w, "cmbGlass");
        glasses->setCurrentIndex(glasses->findText(glass));
        for (int row = 1; row <= 12; ++row) {
            amount(w, row)->clear();
            ingredient(w, row)->setEditText(QString());
        }
        for (const Line& l : lines) {
            amount(w, l.row)->setText(l.amount);
            ingredient(w, l.row)->setEditText(l.ingredient);
        }
        control<QPlainTextEdit>(w, "txtDescription")->setPlainText(description);
    }

    // A stored drink's recipe lines, in stored order, as "amount|ingredient"
    // ("<null>" for a missing amount).
    static QStringList linesOf(qint32 drinkId) {
        QStringList out;
        RecordsetPtr rs = OpenReadOnlyRecordset(
            "SELECT DrinkInfo.Amount, Ingredients.Ingredient FROM DrinkInfo LEFT JOIN Ingredients "
            "ON DrinkInfo.IngID = Ingredients.ID WHERE DrinkID = ? ORDER BY DrinkInfo.rowid",
            {drinkId});
        for (; !rs->eof(); rs->moveNext())
            out << (rs->field(0).isNull() ? QStringLiteral("<null>") : DecodeText(rs->field(0))) + "|" +
                       rs->field(1).toString();
        return out;
    }
    static QVariant drinkField(qint32 drinkId, const QString& column) {
        RecordsetPtr rs = OpenReadOnlyRecordset("SELECT " + column + " FROM Drinks WHERE ID = ?", {drinkId});
        return rs->eof() ? QVariant() : rs->field(0);
    }
    static qint32 maxId(const QString& table) {
        RecordsetPtr rs = OpenReadOnlyRecordset("SELECT MAX(ID) FROM " + table);
        return rs->field(0).isNull() ? 0 : rs->field(0).toInt();
    }

    // Every row of every table the editors write, to compare a database
    // before and after.
    static QString snapshot() {
        QString out;
        for (const char* table : {"Drinks", "DrinkInfo", "Ingredients", "Settings"}) {
            RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
            for (; !rs->eof(); rs->moveNext()) {
                out += table;
                for (int i = 0; i < rs->fieldCount(); ++i) out += '|' + rs->field(i).toString();
                out += '\n';
            }
        }
        return out;
    }
    // Makes every insert of a drink row fail, as a full disk or a broken
    // file would part way through a save.
    static void failDrinkInserts() {
        DrinkDatabase->executeScript(
            "CREATE TRIGGER FailDrinkInsert BEFORE INSERT ON Drinks BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    }

    static QStringList prompts() {
        QStringList out;
        for (const ShownMsgBox& box : MsgBoxScript::shown()) out << box.prompt;
        return out;
    }

    QWidget* main = nullptr;  // the main window, worked through MainWindow.h and by name
};
