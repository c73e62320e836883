#pragma once
#include "CommonDialog.h"
#include "HandlerGuard.h"
#include "Lookups.h"
#include "MainWindowFixture.h"
#include "Modal.h"
#include "Printer.h"

#include <QFile>

// The program started on the fixture database, with the recording printer.
class ListsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QWidget& started = start();
        main = &started;
    }

    struct Line {
        QString amount;
        QString ingredient;
    };
    // Stores a drink and reloads the main list.
    void addDrink(const QString& name, const QString& directions, const QList<Line>& lines, qint16 glass = 5) {
        RecordsetPtr rs = OpenReadOnlyRecordset("SELECT MAX(ID) FROM Drinks");
        const qint32 id = qint32(rs->field(0).toLongLong()) + 1;
        rs->close();
        AddDrink(id, name, glass, directions, "", "", "", "", "");
        for (const Line& l : lines) AddDrinkIngredient(id, qint16(FindIngredientID(l.ingredient)), l.amount);
        TheMainWindow()->reloadList();
    }

    QByteArray queueBytes() const {
        QFile f(home() + "/print.que");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QList<PrintedDocument>& printed() { return PrinterScript::documents(); }
    static QStringList messages() {
        QStringList out;
        for (const ShownMsgBox& b : MsgBoxScript::shown()) out << b.prompt;
        return out;
    }

    QWidget* main = nullptr;  // the main window, worked through MainWindow.h and by name
};
