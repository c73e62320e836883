/*
 * Tests the settings store, which keeps registry-style keys and values in one INI file per key
 * under the configuration home, using the shared test fixture. A key must be created before any
 * value is stored in it. Values are stored as text (REG_SZ) or as 32-bit numbers (REG_DWORD) and
 * read back as QString or int, and value names match without regard to case. Under a simulated
 * full disk a write fails, returns false and leaves the file and its values as they were, while
 * storing a value already held writes nothing and succeeds. SetRegistryTexts stores several texts
 * in a single write, or none of them.
 */
#include "ModuleRegistry.h"
#include "TestFixture.h"
#include "../platform/FullDisk.h"

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QSettings>

using RegistryTest = PourwiseTest;

TEST_F(RegistryTest, SettingsKeyAndItsFile) {
    EXPECT_EQ(SettingsKey(), "Software\\Tovik Software\\Pourwise");
    // Each settings key maps to a file path under configHome(); the tests below read and edit that
    // file directly.
    EXPECT_EQ(RegistryKeyFile(SettingsKey()), configHome() + "/Tovik Software/Pourwise.ini");
}

TEST_F(RegistryTest, NothingIsStoredBeforeTheKeyExists) {
    // The key has not been created yet, so the value is dropped and no file appears.
    SetRegistryValue(SettingsKey(), "saveDrinkListInExit", "1", REG_SZ);
    EXPECT_FALSE(GetRegistryValue(SettingsKey(), "saveDrinkListInExit").isValid());
    EXPECT_FALSE(QFile::exists(RegistryKeyFile(SettingsKey())));
}

TEST_F(RegistryTest, TextAndNumbersRoundTrip) {
    CreateRegistryKey(SettingsKey(), HKEY_CURRENT_USER);
    // Under REG_SZ the number 5 is stored, and read back, as the text "5".
    SetRegistryValue(SettingsKey(), "saveDrinkListSelection", 5, REG_SZ);
    const QVariant sz = GetRegistryValue(SettingsKey(), "saveDrinkListSelection");
    EXPECT_EQ(sz.typeId(), QMetaType::QString);
    EXPECT_EQ(sz.toString(), "5");

    // Under REG_DWORD a negative number reads back as an int with its sign kept.
    SetRegistryValue(SettingsKey(), "Count", -7, REG_DWORD);
    const QVariant dw = GetRegistryValue(SettingsKey(), "Count");
    EXPECT_EQ(dw.typeId(), QMetaType::Int);
    EXPECT_EQ(dw.toInt(), -7);

    // Text that looks like a type marker stays text.
    for (const char* text : {"dword:00000001", "sz:x", "hex:01", "a, b", ""}) {
        SetRegistryValue(SettingsKey(), "Tricky", text, REG_SZ);
        EXPECT_EQ(GetRegistryValue(SettingsKey(), "Tricky").toString(), text);
    }
    // The last text stored is the empty one, yet the value still exists, so an empty text is told
    // apart from a missing value.
    EXPECT_TRUE(GetRegistryValue(SettingsKey(), "Tricky").isValid());

    SetRegistryValue(SettingsKey(), "Binary", "x", 3);  // other types store nothing
    // A name never stored also gives an invalid QVariant.
    EXPECT_FALSE(GetRegistryValue(SettingsKey(), "Binary").isValid());
    EXPECT_FALSE(GetRegistryValue(SettingsKey(), "Missing").isValid());
}

TEST_F(RegistryTest, ValuesOfOtherTypesReadAsEmpty) {
    CreateRegistryKey(SettingsKey(), HKEY_CURRENT_USER);
    {
        // The INI file is written directly, in its own scope, so QSettings flushes it to disk
        // before the reads below.
        QSettings ini(RegistryKeyFile(SettingsKey()), QSettings::IniFormat);
        ini.setValue("Blob", "hex:01,02");
        ini.setValue("Number", "dword:0000002a");
    }
    EXPECT_FALSE(GetRegistryValue(SettingsKey(), "Blob").isValid());
    // An entry in the dword form is read as hexadecimal, so 0000002a gives 42, while the hex form
    // reads as no value at all.
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "Number").toInt(), 42);
}

TEST_F(RegistryTest, NamesIgnoreCaseAndBadNumbersStoreNothing) {
    CreateRegistryKey(SettingsKey(), HKEY_CURRENT_USER);
    SetRegistryValue(SettingsKey(), "Background", "255", REG_SZ);
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "background").toString(), "255");
    // The second spelling overwrites the value stored under the first, so the file still holds the
    // single key Background.
    SetRegistryValue(SettingsKey(), "BACKGROUND", "0", REG_SZ);  // the same value, not a second one
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "Background").toString(), "0");
    EXPECT_EQ(QSettings(RegistryKeyFile(SettingsKey()), QSettings::IniFormat).childKeys(), QStringList({"Background"}));

    for (const QVariant& bad : {QVariant("abc"), QVariant(5000000000LL)}) {
        // Neither text that is not a number nor 5000000000, which is beyond 32 bits, is stored as
        // a DWORD.
        SetRegistryValue(SettingsKey(), "Number", bad, REG_DWORD);
        EXPECT_FALSE(GetRegistryValue(SettingsKey(), "Number").isValid());
    }
    SetRegistryValue(SettingsKey(), "Flag", true, REG_SZ);
    // A bool stored as text reads back as "True".
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "Flag").toString(), "True");
}

TEST_F(RegistryTest, AFullDiskKeepsEveryStoredValue) {
    CreateRegistryKey(SettingsKey(), HKEY_CURRENT_USER);
    SetRegistryValue(SettingsKey(), "saveDrinkListInExit", "0", REG_SZ);
    SetRegistryValue(SettingsKey(), "lastUpdate", QString(300, '1'), REG_SZ);
    QFile file(RegistryKeyFile(SettingsKey()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's bytes are kept so the check below can show that the failed write left the file
    // unchanged on disk.
    const QByteArray before = file.readAll();
    file.close();
    bool stored = true;
    {
        FullDisk full;
        // The disk acts as full only while this object lives; its scope ends before the checks, so
        // the reads below run with room again.
        stored = SetRegistryValue(SettingsKey(), "saveDrinkListInExit", "1", REG_SZ);
    }
    EXPECT_FALSE(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // The value in use is still the old one, not the one whose write failed.
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "saveDrinkListInExit").toString(), "0");

    // With room again, a value of the same length is read back at once.
    EXPECT_TRUE(SetRegistryValue(SettingsKey(), "saveDrinkListInExit", "1", REG_SZ));
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "saveDrinkListInExit").toString(), "1");
    EXPECT_TRUE(SetRegistryValue(SettingsKey(), "saveDrinkListInExit", "0", REG_SZ));
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "saveDrinkListInExit").toString(), "0");
}

TEST_F(RegistryTest, StoringTheValueHeldWritesNothing) {
    CreateRegistryKey(SettingsKey(), HKEY_CURRENT_USER);
    SetRegistryValue(SettingsKey(), "lastUpdate", QString(300, '1'), REG_SZ);
    SetRegistryValue(SettingsKey(), "saveDrinkListSelection", "2", REG_SZ);
    FullDisk full;
    // No room to write: the same value again succeeds only because nothing is written.
    EXPECT_TRUE(SetRegistryValue(SettingsKey(), "saveDrinkListSelection", "2", REG_SZ));
    // A changed value does need a write, so it fails and the held value stays "2".
    EXPECT_FALSE(SetRegistryValue(SettingsKey(), "saveDrinkListSelection", "3", REG_SZ));
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "saveDrinkListSelection").toString(), "2");
}

// Several values in one write: the new ones and the changed ones land
// together beside the values kept, a name in another case included; with
// no room, none of them does.
TEST_F(RegistryTest, SeveralTextsAreStoredInOneWriteOrNotAtAll) {
    // Without the key, the batch stores nothing and returns false.
    EXPECT_FALSE(SetRegistryTexts(SettingsKey(), {{"Text", "1"}}));  // no key yet
    CreateRegistryKey(SettingsKey(), HKEY_CURRENT_USER);
    SetRegistryValue(SettingsKey(), "Kept", "dword:1", REG_SZ);
    SetRegistryValue(SettingsKey(), "Title", "9", REG_SZ);
    // TITLE updates the existing Title in place, so with Kept and the two new names the file holds
    // four keys.
    EXPECT_TRUE(SetRegistryTexts(SettingsKey(), {{"saveDrinkListInExit", "0"}, {"TITLE", "12"}, {"Text", "a, b"}}));
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "saveDrinkListInExit").toString(), "0");
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "Title").toString(), "12");
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "Text").toString(), "a, b");
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "Kept").toString(), "dword:1");
    EXPECT_EQ(QSettings(RegistryKeyFile(SettingsKey()), QSettings::IniFormat).allKeys().size(), 4);

    SetRegistryValue(SettingsKey(), "lastUpdate", QString(300, '1'), REG_SZ);
    FullDisk full;
    EXPECT_TRUE(SetRegistryTexts(SettingsKey(), {{"Title", "12"}, {"Text", "a, b"}}));  // held: nothing written
    // Title changes and Button is new, so a write is needed; it fails, leaves a failure text, and
    // neither value is stored.
    EXPECT_FALSE(SetRegistryTexts(SettingsKey(), {{"Title", "13"}, {"Button", "5"}}));
    EXPECT_FALSE(RegistryWriteFailure().isEmpty());
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "Title").toString(), "12");
    EXPECT_FALSE(GetRegistryValue(SettingsKey(), "Button").isValid());
}

// A disk with no room even for the lock file: the failure names that cause,
// not a lock held by someone else.
TEST_F(RegistryTest, NoRoomForTheLockIsSaidAsNoRoom) {
    CreateRegistryKey(SettingsKey(), HKEY_CURRENT_USER);
    SetRegistryValue(SettingsKey(), "saveDrinkListSelection", "1", REG_SZ);
    FullDisk full(0);
    EXPECT_FALSE(SetRegistryValue(SettingsKey(), "saveDrinkListSelection", "2", REG_SZ));
    // With no room at all, the failure text is the system message for EFBIG.
    EXPECT_EQ(RegistryWriteFailure(), QString::fromLocal8Bit(std::strerror(EFBIG)));
    // After the failure, no file named after the key file with .probe added is left behind.
    EXPECT_FALSE(QFile::exists(RegistryKeyFile(SettingsKey()) + ".probe"));
}
