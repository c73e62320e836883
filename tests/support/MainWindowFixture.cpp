/*
 * Starts the program through its splash window and bulk-adds drinks to the open database for
 * main-window tests.
 */
#include "MainWindowFixture.h"

#include "Lookups.h"
#include "frmSplash.h"

QWidget& StartProgram() {
    frmSplash::Start();
    QWidget* main = MainWindowWidget();
    EXPECT_NE(main, nullptr);
    return *main;
}

void AddManyDrinks(int count, const QString& prefix, const QString& ingredient) {
    const qint16 ing = qint16(FindIngredientID(ingredient));
    Transaction tx(DrinkDatabase);
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT MAX(ID) FROM Drinks");
    qint32 id = qint32(rs->field(0).toLongLong());
    rs->close();
    for (int i = 0; i < count; ++i) {
        ++id;
        // Numbers are zero-padded to four digits, so prefix "Test" with i = 7 gives "Test 0007"
        // and the names sort in order.
        AddDrink(id, QStringLiteral("%1 %2").arg(prefix).arg(i, 4, 10, QLatin1Char('0')), 5, "", "", "", "", "", "");
        AddDrinkIngredient(id, ing, "1 oz");
    }
    tx.commit();
}
