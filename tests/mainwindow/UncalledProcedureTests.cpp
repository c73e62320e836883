#include "Lookups.h"
#include "MainWindowFixture.h"
#include "Modal.h"
#include "frmMain.h"

#include <QLabel>
#include <QSet>

// Procedures of the main window that nothing in the program calls: kept for
// what they do, shown here.

TEST_F(MainWindowTest, BuildRandomDrinkFilterNamesDistinctIdsUpToTheDrinkCount) {
    frmMain& m = start();
    const int drinks = int(CountRecords("Drinks", ""));
    ASSERT_GT(drinks, 0);
    const QString filter = m.BuildRandomDrinkFilter();
    ASSERT_TRUE(filter.startsWith(" ID = ")) << filter.toStdString();
    QSet<int> ids;
    for (const QString& part : filter.mid(6).split(" OR ID = ")) {
        bool number = false;
        const int id = part.toInt(&number);
        ASSERT_TRUE(number) << part.toStdString();
        EXPECT_TRUE(id >= 0 && id <= drinks) << id;
        EXPECT_FALSE(ids.contains(id)) << "twice: " << id;
        ids.insert(id);
    }
    // With few drinks, 2300 draws find every number from 0 to the count.
    EXPECT_EQ(ids.size(), drinks + 1);
    // The text is a filter the engine takes.
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT COUNT(*) FROM Drinks WHERE" + filter);
    EXPECT_GT(rs->field(0).toInt(), 0);
}

TEST_F(MainWindowTest, ShowPleaseWaitDialogOpensTheCaptionlessWaitWindowModal) {
    frmMain& m = start();
    QString caption = "unset", status = "unset";
    QSize size;
    ModalScript::queue("frmPLeaseWaitDialog", [&](QDialog& d) {
        caption = d.windowTitle();
        size = d.size();
        if (auto* label = d.findChild<QLabel*>("lblStatus")) status = label->text();
    });
    m.ShowPleaseWaitDialog();
    EXPECT_EQ(ModalScript::shown(), QStringList{"frmPLeaseWaitDialog"});
    EXPECT_EQ(caption, "");
    EXPECT_EQ(status, "");
    EXPECT_EQ(size, QSize(5625 / 15, 570 / 15));
}

// It runs whatever opens the update window from its menu item.
TEST_F(MainWindowTest, ShowUpdateWindowOpensTheWindowItsMenuItemOpens) {
    frmMain& m = start();
    int opened = 0;
    RegisterOpener(QStringLiteral("mnuUpdateDatabase"), [&](MainWindow&) { ++opened; });
    m.ShowUpdateWindow();
    RegisterOpener(QStringLiteral("mnuUpdateDatabase"), nullptr);
    EXPECT_EQ(opened, 1);
}
