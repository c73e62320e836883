#include "CodePage.h"
#include "MsgBox.h"
#include "ProgramFolder.h"
#include "ProgramSettings.h"
#include "TestFixture.h"
#include "WholeFile.h"
#include "FullDisk.h"

#include <QDir>
#include <QFile>

using PlatformTest = PourwiseTest;

TEST_F(PlatformTest, CodePageRoundTripsEveryByte) {
    for (int b = 0; b < 256; ++b) {
        const QChar c = CodePage::ansiChar(b);
        EXPECT_EQ(CodePage::ansiCode(c), b) << b;
    }
    EXPECT_EQ(CodePage::ansiChar(0x80), QChar(0x20AC));   // euro sign
    EXPECT_EQ(CodePage::ansiCode(QChar(0x0100)), int('?'));  // outside the page
    EXPECT_EQ(CodePage::toUnicode(CodePage::fromUnicode(QString::fromUtf8("Crème"))), QString::fromUtf8("Crème"));
}

TEST_F(PlatformTest, ProgramFolderAndSettingsFollowTheOverride) {
    EXPECT_EQ(ProgramFolder(), home());
    EXPECT_EQ(ProgramFile("\\Images\\3.gif"), home() + "/Images/3.gif");
    EXPECT_EQ(ProgramSettings::databasePassword().size(), 9);
    EXPECT_EQ(ProgramSettings::submitPort(), 80);

    QFile ini(home() + "/Pourwise.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Exchange]\nBaseAddress=http://127.0.0.1:8123/\n");
    ini.close();
    ProgramSettings::reload();
    EXPECT_EQ(ProgramSettings::exchangeBaseUrl(), "http://127.0.0.1:8123");
    EXPECT_EQ(ProgramSettings::submitPort(), 8123);
}

TEST_F(PlatformTest, ScriptedMessageBoxesRecordAndAnswer) {
    MsgBoxScript::queueAnswer(vbNo);
    EXPECT_EQ(MsgBox("Delete?", vbYesNo, "Delete Confirmation"), vbNo);
    EXPECT_EQ(MsgBox("Done"), vbOK);  // no queued answer: the first button
    ASSERT_EQ(MsgBoxScript::shown().size(), 2);
    EXPECT_EQ(MsgBoxScript::shown()[1].title, "Pourwise");  // no title: the application title
}

TEST_F(PlatformTest, AFileIsReplacedWholeOrKeptAsItWas) {
    const QString path = home() + "/list.txt";
    const QByteArray old(300, 'o');
    ASSERT_EQ(WriteWholeFile(path, old), QString());
    const QByteArray longer(1000, 'n');
    QString failure;
    {
        FullDisk full;
        failure = WriteWholeFile(path, longer);
    }
    EXPECT_FALSE(failure.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    EXPECT_EQ(QDir(home()).entryList(QDir::Files), QStringList({"list.txt"}));  // nothing left beside it

    EXPECT_EQ(WriteWholeFile(path, longer), QString());
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), longer);
}
