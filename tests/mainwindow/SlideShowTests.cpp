/*
 * Tests the custom picture list and the slide show and editor built on it. The list format is
 * checked through ParseCustomDat, ReadCustomDat and WriteCustomDat: quoting, encoding, size limits
 * and failures that must raise. SlideShowEntry, ShrinkToFit and the seeded Rnd choice are checked
 * on their own. The main window's timer tick is then checked for how it sizes the picture and when
 * it falls back. The frmModifySlideshow editor is driven through its handlers, with the common
 * dialogs and message boxes answered by scripts. Fixture tests work in a temporary program folder
 * given by home(), and loops call TearDown then SetUp so that each case gets a fresh folder and
 * window.
 */
#include "../platform/FullDisk.h"
#include "CommonDialog.h"
#include "CustomDat.h"
#include "MainWindowFixture.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "SlideShow.h"
#include "UnderDialog.h"
#include "frmMain.h"
#include "frmModifySlideshow.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <sys/stat.h>

namespace {
// Creates any missing parent folders first, so a case can place a file deep in the program folder.
// A failed open ends only this helper through ASSERT_TRUE, not the calling test.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An unreadable file yields a marker text rather than an empty array, so a test that expects an
// empty file cannot pass on a read failure.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Writes a solid picture of the given pixel size, and later tests tell which picture is shown by
// its size alone. QImage::save picks the format from the file suffix.
void writePicture(const QString& path, int w, int h) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path));
}
}  // namespace

// Raw bytes go straight to ParseCustomDat. An unquoted comma ends a field, and quotes keep commas
// and turn a doubled quote into one. Leading blanks are dropped, and blank lines and empty fields
// give no entry. Byte 0xE9 is read as Windows-1252, and the last line needs no line end.
TEST(CustomDatFormat, ReadsFieldsByTheDelimitedRule) {
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList entries;
    } cases[] = {
        {"comma splits a path", "C:\\Pics\\a,b.jpg\r\n", {"C:\\Pics\\a", "b.jpg"}},
        {"quotes keep the comma", "\"C:\\Pics\\a,b.jpg\"\r\n/x.gif\r\n", {"C:\\Pics\\a,b.jpg", "/x.gif"}},
        {"leading blanks and empty fields", "  /p/x.jpg\r\n\r\n,, /p/y.jpg\n\"\"\r\n", {"/p/x.jpg", "/p/y.jpg"}},
        {"Windows-1252 bytes", "/p/caf\xe9.jpg\r\n", {QString::fromUtf8("/p/café.jpg")}},
        {"no line end at the end", "/p/last.jpg", {"/p/last.jpg"}},
        {"a doubled quote inside quotes", "\"/p/say \"\"hi\"\".jpg\"\r\n", {"/p/say \"hi\".jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseCustomDat(c.bytes), c.entries);
    }
}

// Covers a missing file raising FileNotFound, the exact bytes written (CR LF line ends,
// Windows-1252, plain paths unquoted), the round trip, and failures that must raise rather than
// return an empty or partial list.
TEST_F(MainWindowTest, CustomDatRoundTripsAndFailsLoudly) {
    const QString path = CustomDatPath();
    EXPECT_EQ(path, home() + "/custom.dat");
    try {
        ReadCustomDat(path);
        ADD_FAILURE() << "a missing file must raise";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::FileNotFound);
    }

    const QStringList entries{QString::fromUtf8("/pics/café.jpg"), "\\Images\\x.gif", "/pics/x.gif"};
    WriteCustomDat(path, entries);
    EXPECT_EQ(readBytes(path), QByteArray("/pics/caf\xe9.jpg\r\n\\Images\\x.gif\r\n/pics/x.gif\r\n"));
    EXPECT_EQ(ReadCustomDat(path), entries);

    // Entries the reading rule would change go in quotes and come back whole.
    const QStringList awkward{"/photos/a,b.jpg", "/p/say \"hi\".jpg", "\"/p/q.jpg", " /p/lead.jpg", "/p/plain.jpg"};
    WriteCustomDat(path, awkward);
    // Quotes are added only where reading would otherwise change the entry: a comma, a quote
    // inside or at the start, or a leading blank. Inner quotes are doubled, and the plain last
    // entry stays bare.
    EXPECT_EQ(readBytes(path), QByteArray("\"/photos/a,b.jpg\"\r\n\"/p/say \"\"hi\"\".jpg\"\r\n\"\"\"/p/q.jpg\"\r\n"
                                          "\" /p/lead.jpg\"\r\n/p/plain.jpg\r\n"));
    EXPECT_EQ(ReadCustomDat(path), awkward);

    // A path the code page cannot hold is refused, not stored as "?".
    const QByteArray before = readBytes(path);
    // The refusal must come before the file is touched, so the earlier contents stay byte for
    // byte.
    EXPECT_THROW(WriteCustomDat(path, {"/p/a.jpg", QString::fromUtf8("/p/\u65e5\u672c.jpg")}), RuntimeError);
    EXPECT_EQ(readBytes(path), before);

    // A pipe in its place is no list: reading it must not wait for a writer.
    QFile::remove(path);
    // A blocking open of a named pipe for reading waits until a writer appears, so a reader that
    // opened it blindly would hang. ReadCustomDat must refuse it with PathFileAccess instead.
    ASSERT_EQ(mkfifo(path.toUtf8().constData(), 0600), 0);
    try {
        ReadCustomDat(path);
        ADD_FAILURE() << "read a pipe";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::PathFileAccess);
    }
    QFile::remove(path);

    // A read that fails half way is an error, not an empty list.
    if (QFile::exists("/proc/self/mem")) {
        QFile::remove(path);
        // A link to this process's memory file opens, but reading it from the start fails. The
        // read error itself must therefore surface as RuntimeError. The case is skipped where the
        // file does not exist.
        ASSERT_TRUE(QFile::link("/proc/self/mem", path));
        EXPECT_THROW(ReadCustomDat(path), RuntimeError);
    }
}

TEST_F(MainWindowTest, OnlyExactImagesPrefixGetsTheProgramFolder) {
    EXPECT_EQ(SlideShowEntry("\\Images\\a.jpg"), ProgramFile("Images/a.jpg"));
    EXPECT_EQ(SlideShowEntry("\\images\\a.jpg"), "\\images\\a.jpg");
    EXPECT_EQ(SlideShowEntry("/pics/Images/a.jpg"), "/pics/Images/a.jpg");
}

TEST(SlideShowSize, ShrinksUntilItFitsKeepingTheProportions) {
    // Each step multiplies both sides by 0.95, and 6000 x 1500 needs ten steps to fit, giving
    // about 3592 x 898. The tick test below sees that as 239 x 60 pixels, at the 15 to 1 ratio
    // this line's comment implies.
    const QSizeF wide = ShrinkToFit({6000, 1500});  // 400 x 100 pixels
    EXPECT_NEAR(wide.width(), 6000 * std::pow(0.95, 10), 1e-6);
    EXPECT_NEAR(wide.height(), 1500 * std::pow(0.95, 10), 1e-6);

    const QSizeF tall = ShrinkToFit({3000, 3000});
    EXPECT_LE(tall.height(), SlideShowBoxHeight);
    // Dividing once more by 0.95 undoes the last step, and that size must not fit. This proves
    // ShrinkToFit stops at the first size that fits.
    EXPECT_GT(tall.height() / 0.95, SlideShowBoxHeight);  // stopped at the first fit
    EXPECT_DOUBLE_EQ(tall.width(), tall.height());

    // Sizes already inside the box come back unchanged. These include 3735 x 2295, which at 15 to
    // 1 is the 249 x 153 pixel label the start test sees, and an empty size, which must not loop.
    for (const QSizeF fits : {QSizeF(300, 150), QSizeF(3735, 2295), QSizeF(0, 0)}) EXPECT_EQ(ShrinkToFit(fits), fits);
}

// ResetRnd restarts the sequence, so two draws of ten after a reset must agree, and the fixed
// expected list pins the sequence itself. An empty list gives an empty string, and 5000 calls
// check that Rnd stays in [0, 1).
TEST(SlideShowRandom, EveryRunDrawsTheSameSequence) {
    const QStringList ten{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    auto draw = [&] {
        QStringList picked;
        for (int i = 0; i < 10; ++i) picked << ChooseSlideShowPicture(ten);
        return picked;
    };
    ResetRnd();
    const QStringList first = draw();
    ResetRnd();
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(first, QStringList({"8", "1", "9", "8", "1", "9", "9", "2", "6", "3"}));

    EXPECT_EQ(ChooseSlideShowPicture({}), QString());
    for (int i = 0; i < 5000; ++i) {
        const double r = Rnd();
        ASSERT_TRUE(r >= 0 && r < 1) << r;
    }
}

// Main-window tests: pictures in the temporary program folder.
class SlideShowTest : public MainWindowTest {
protected:
    // The main window reads this list from CustomDatPath at start, so a case must write it before
    // calling start().
    void listPictures(const QStringList& entries) { WriteCustomDat(CustomDatPath(), entries); }
    // Image1 is the label that shows the slide-show picture; its pixmap size tells which test
    // picture is on show.
    static QLabel* image(frmMain& m) { return m.findChild<QLabel*>("Image1"); }
    static QSize pictureSize(frmMain& m) { return image(m)->pixmap().size(); }
};

// Starting stops Timer and runs SlideShowTimer every 8000 ms. The first picture is shown at its
// own pixel size, while the label keeps its 249 x 153 design size until the first tick.
TEST_F(SlideShowTest, StartSwitchesTimersAndStretchesTheFirstPicture) {
    writePicture(home() + "/pics/wide.png", 400, 100);
    listPictures({home() + "/pics/wide.png"});
    frmMain& m = start(false);
    EXPECT_FALSE(m.Timer.isActive());
    EXPECT_TRUE(m.SlideShowTimer.isActive());
    EXPECT_EQ(m.SlideShowTimer.interval(), 8000);
    EXPECT_EQ(pictureSize(m), QSize(400, 100));
    EXPECT_EQ(image(m)->size(), QSize(249, 153));  // not resized at start
}

TEST_F(SlideShowTest, TickSizesThePictureToFitKeepingItsLeftAndTop) {
    const struct {
        const char* entry;  // {home}: the program folder of the run
        QSize box;
    } cases[] = {
        {"{home}/pics/wide.png", QSize(239, 60)},  // 3592 x 898 twips
        {"\\Images\\small.png", QSize(40, 30)},    // relative entry, kept at its size
    };
    // Each case starts a new window and calls the tick handler directly. The label is resized to
    // the shrunk picture but keeps its top-left corner. The 400 x 100 picture becomes 239 x 60,
    // while the 40 x 30 one already fits and keeps its size.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        writePicture(home() + "/pics/wide.png", 400, 100);
        writePicture(home() + "/Images/small.png", 40, 30);
        listPictures({QString::fromLatin1(c.entry).replace("{home}", home())});
        frmMain& m = start(false);
        const QRect before = image(m)->geometry();
        m.SlideShowTimer_Timer();
        EXPECT_EQ(image(m)->size(), c.box);
        EXPECT_EQ(image(m)->geometry().topLeft(), before.topLeft());
        EXPECT_TRUE(image(m)->isVisibleTo(&m));
        TearDown();
        SetUp();
    }
}

TEST_F(SlideShowTest, MissingOrBadPicturesShowTheFallBack) {
    const struct {
        const char* name;
        const char* fallbackFolder;  // "" when the fall-back is missing too
        const char* entryIs;  // "": missing
        QSize shown;
    } cases[] = {
        {"missing file", "Images", "", QSize(30, 20)},
        {"lower-case folder", "images", "", QSize(30, 20)},
        {"not a picture", "Images", "text", QSize(30, 20)},
        {"a pipe (reading it would wait for ever)", "Images", "pipe", QSize(30, 20)},
        {"a folder", "Images", "folder", QSize(30, 20)},
        {"no fall-back either", "", "", QSize(0, 0)},
    };
    // The entry never holds a readable picture: it is missing, plain text, a pipe or a folder.
    // Each time filenotfound.jpg is shown both at start and after a tick, found under a lower-case
    // images folder as well. With no fall-back the label is 0 x 0. No case may raise a message
    // box, and the pipe must not block.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.fallbackFolder) writePicture(home() + "/" + c.fallbackFolder + "/filenotfound.jpg", 30, 20);
        QString entry = home() + "/pics/gone.jpg";
        const QByteArray kind = c.entryIs;
        if (kind == "text") writeBytes(entry, "not a picture");
        if (kind == "folder") QDir().mkpath(entry);
        if (kind == "pipe") {
            QDir().mkpath(home() + "/pics");
            ASSERT_EQ(mkfifo(entry.toUtf8().constData(), 0600), 0);
        }
        listPictures({entry});
        frmMain& m = start();
        EXPECT_EQ(pictureSize(m), c.shown);  // at start
        m.SlideShowTimer_Timer();
        EXPECT_EQ(pictureSize(m), c.shown);
        EXPECT_EQ(image(m)->size(), c.shown);
        EXPECT_TRUE(image(m)->isVisibleTo(&m));
        EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
        TearDown();
        SetUp();
    }
}

// With no custom.dat the list is empty, and a tick shows no picture at all rather than the
// fall-back.
TEST_F(SlideShowTest, EmptyListShowsAnEmptyPicture) {
    writePicture(home() + "/Images/filenotfound.jpg", 30, 20);
    frmMain& m = start(false);  // no custom.dat at all
    m.SlideShowTimer_Timer();
    EXPECT_TRUE(image(m)->pixmap().isNull());
    EXPECT_EQ(image(m)->size(), QSize(0, 0));
}

// Ten pictures of widths 10 to 19 make width minus 10 the index drawn. The start draws one picture
// and each of seven ticks one more. The eight indexes match the first eight values of the fixed
// Rnd sequence tested above, so the start takes the first draw.
TEST_F(SlideShowTest, TwoRunsShowTheSamePictures) {
    // Ten pictures told apart by their width.
    auto run = [&] {
        QStringList entries;
        for (int i = 0; i < 10; ++i) {
            const QString path = QStringLiteral("%1/pics/%2.png").arg(home()).arg(i);
            writePicture(path, 10 + i, 10);
            entries << path;
        }
        listPictures(entries);
        ResetRnd();  // a fresh program run
        frmMain& m = start(false);
        QList<int> shown{pictureSize(m).width() - 10};
        for (int tick = 0; tick < 7; ++tick) {
            m.SlideShowTimer_Timer();
            shown << pictureSize(m).width() - 10;
        }
        TearDown();
        SetUp();
        return shown;
    };
    const QList<int> first = run();
    EXPECT_EQ(run(), first);
    EXPECT_EQ(first, QList<int>({8, 1, 9, 8, 1, 9, 9, 2}));
}

// The editor, driven through its handlers with scripted dialogs.
class PictureEditorTest : public MainWindowTest {
protected:
    // The common-dialog script must be in place before any handler opens an Open dialog, and
    // removed before the base fixture tears the windows down.
    void SetUp() override {
        MainWindowTest::SetUp();
        CommonDialogScript::install();
    }
    void TearDown() override {
        CommonDialogScript::uninstall();
        MainWindowTest::TearDown();
    }
    // Forms::get loads the editor when it is not loaded, while find only reports whether it is.
    // That lets editorLoaded tell whether a handler unloaded it.
    frmModifySlideshow& editor() { return Forms::get<frmModifySlideshow>(); }
    static bool editorLoaded() { return Forms::find<frmModifySlideshow>() != nullptr; }
    void select(frmModifySlideshow& e, int index) { e.lstAddCustom()->setListIndex(index); }
};

// Opening with no file creates an empty custom.dat. Entries are listed as written, without the
// program-folder expansion that the main window's list applies.
TEST_F(PictureEditorTest, LoadsTheFileAsWrittenOrCreatesAnEmptyOne) {
    frmModifySlideshow& fresh = editor();
    EXPECT_TRUE(fresh.lstAddCustom()->items().isEmpty());
    EXPECT_TRUE(QFileInfo(CustomDatPath()).isFile());
    EXPECT_EQ(readBytes(CustomDatPath()), QByteArray());
    fresh.cmdCancel_Click();
    EXPECT_FALSE(editorLoaded());

    writeBytes(CustomDatPath(), "\\Images\\a.jpg\r\n/p/b.jpg\r\n");
    frmModifySlideshow& e = editor();
    EXPECT_EQ(e.windowTitle(), "Add Custom Pictures");
    EXPECT_EQ(e.size(), QSize(355, 263));
    EXPECT_EQ(e.lstAddCustom()->items(), QStringList({"\\Images\\a.jpg", "/p/b.jpg"}));  // no folder in front
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

// Cancel adds nothing and raises nothing. The filter is then checked both ways against
// QImageReader, so every readable format can be chosen and no pattern names a file the slide show
// cannot show.
TEST_F(PictureEditorTest, AddPictureUsesThePictureFilterAndIgnoresCancel) {
    frmModifySlideshow& e = editor();
    CommonDialogScript::queueCancel();
    e.cmdAddCustom_Click();
    EXPECT_TRUE(e.lstAddCustom()->items().isEmpty());
    ASSERT_EQ(CommonDialogScript::shown().size(), 1);
    const ShownCommonDialog& shown = CommonDialogScript::shown().first();
    EXPECT_EQ(shown.kind, "open");
    EXPECT_TRUE(shown.cancelError);
    // Every kind of picture the slide show shows, and nothing it cannot show.
    EXPECT_TRUE(shown.filter.startsWith("Picture Files|*.bmp;*.gif;*.jpg;*.jpeg;*.png;")) << shown.filter.toStdString();
    const QStringList patterns = shown.filter.section('|', 1).split(';');
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        EXPECT_TRUE(patterns.contains("*." + QString::fromLatin1(format))) << format.toStdString();
    for (const QString& pattern : patterns)
        EXPECT_TRUE(QImageReader::supportedImageFormats().contains(pattern.mid(2).toLatin1())) << pattern.toStdString();

    CommonDialogScript::queueFileName("/p/a.jpg");
    CommonDialogScript::queueFileName("/p/a.jpg");  // duplicates are allowed
    e.cmdAddCustom_Click();
    e.cmdAddCustom_Click();
    EXPECT_EQ(e.lstAddCustom()->items(), QStringList({"/p/a.jpg", "/p/a.jpg"}));
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());

    // A path the list's code page cannot hold is refused with a reason.
    CommonDialogScript::queueFileName(QString::fromUtf8("/p/\u65e5\u672c.jpg"));
    // A path outside the list's code page is refused when it is added, with a message, so it never
    // reaches a save.
    e.cmdAddCustom_Click();
    EXPECT_EQ(e.lstAddCustom()->items().size(), 2);
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.contains("cannot be added")) << MsgBoxScript::shown()[0].prompt.toStdString();
}

// Key code 46 removes the selected entry and does nothing when no entry is selected; code 8 leaves
// the list unchanged.
TEST_F(PictureEditorTest, DeleteKeyRemovesOnlyTheSelectedEntry) {
    WriteCustomDat(CustomDatPath(), {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"});
    frmModifySlideshow& e = editor();
    e.lstAddCustom_KeyDown(46, 0);  // nothing selected
    select(e, 1);
    e.lstAddCustom_KeyDown(8, 0);  // another key
    EXPECT_EQ(e.lstAddCustom()->items().size(), 3);
    e.lstAddCustom_KeyDown(46, 0);
    EXPECT_EQ(e.lstAddCustom()->items(), QStringList({"/p/a.jpg", "/p/c.jpg"}));
}

// Cancel unloads the editor without writing custom.dat or touching the main window's list.
// Reopening then reads the stored file again.
TEST_F(PictureEditorTest, CancelDiscardsEveryChange) {
    WriteCustomDat(CustomDatPath(), {"/p/a.jpg", "/p/b.jpg"});
    const QByteArray stored = readBytes(CustomDatPath());
    frmMain& m = start(false);
    frmModifySlideshow& e = editor();
    CommonDialogScript::queueFileName("/p/c.jpg");
    e.cmdAddCustom_Click();
    select(e, 0);
    e.lstAddCustom_KeyDown(46, 0);
    e.cmdCancel_Click();

    EXPECT_FALSE(editorLoaded());
    EXPECT_EQ(readBytes(CustomDatPath()), stored);
    EXPECT_EQ(m.lstAddCustom()->items(), QStringList({"/p/a.jpg", "/p/b.jpg"}));
    EXPECT_EQ(editor().lstAddCustom()->items(), QStringList({"/p/a.jpg", "/p/b.jpg"}));  // afresh
}

TEST_F(PictureEditorTest, SaveWritesTheFileAndRebuildsTheMainList) {
    WriteCustomDat(CustomDatPath(), {"\\Images\\a.jpg", "/p/b.jpg"});
    writePicture(home() + "/p/new.png", 40, 30);
    frmMain& m = start(false);
    frmModifySlideshow& e = editor();
    select(e, 1);
    e.lstAddCustom_KeyDown(46, 0);
    CommonDialogScript::queueFileName(home() + "/p/new.png");
    e.cmdAddCustom_Click();
    e.cmdExit_Click();

    EXPECT_FALSE(editorLoaded());
    EXPECT_EQ(readBytes(CustomDatPath()), ("\\Images\\a.jpg\r\n" + home() + "/p/new.png\r\n").toUtf8());
    EXPECT_EQ(m.lstAddCustom()->items(), QStringList({ProgramFile("Images/a.jpg"), home() + "/p/new.png"}));

    // An emptied list empties both.
    frmModifySlideshow& again = editor();
    while (again.lstAddCustom()->ListCount() > 0) {
        select(again, 0);
        again.lstAddCustom_KeyDown(46, 0);
    }
    again.cmdExit_Click();
    EXPECT_EQ(readBytes(CustomDatPath()), QByteArray());
    EXPECT_TRUE(m.lstAddCustom()->items().isEmpty());
}

// Commas and quotes survive both the file write and the main list rebuild, through the quoting
// rule tested above.
TEST_F(PictureEditorTest, PathsWithCommasAndQuotesComeBackWhole) {
    frmMain& m = start(false);
    frmModifySlideshow& e = editor();
    const QStringList chosen{"/photos/a,b.jpg", "/photos/say \"cheese\".jpg"};
    for (const QString& path : chosen) {
        CommonDialogScript::queueFileName(path);
        e.cmdAddCustom_Click();
    }
    e.cmdExit_Click();
    EXPECT_EQ(m.lstAddCustom()->items(), chosen);
    EXPECT_EQ(editor().lstAddCustom()->items(), chosen);
}

// custom.dat is a folder here. The editor opens with an empty list and says the file could not be
// read. Exit then refuses to save, shows a second message and keeps the editor loaded, so an
// unread list is never replaced.
TEST_F(PictureEditorTest, UnreadableListIsNeverOverwritten) {
    ASSERT_TRUE(QDir().mkpath(CustomDatPath()));  // exists, but cannot be read as a file
    frmMain& m = start();
    frmModifySlideshow& e = editor();
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.contains("could not be read"));
    EXPECT_TRUE(e.lstAddCustom()->items().isEmpty());

    CommonDialogScript::queueFileName("/p/a.jpg");
    e.cmdAddCustom_Click();
    e.cmdExit_Click();  // refused, and said so
    EXPECT_EQ(MsgBoxScript::shown().size(), 2);
    EXPECT_TRUE(editorLoaded());
    EXPECT_TRUE(QFileInfo(CustomDatPath()).isDir());
    EXPECT_TRUE(m.lstAddCustom()->items().isEmpty());

    e.cmdCancel_Click();
    EXPECT_FALSE(editorLoaded());
}

// The 307-character entry makes the file larger than FullDisk lets be written. The save must leave
// the stored bytes whole, and its message must carry the system's reason. The edits stay in the
// editor, and the main list is unchanged.
TEST_F(PictureEditorTest, SaveOnAFullDiskKeepsTheStoredListAndSaysSo) {
    const QStringList stored{"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"};
    WriteCustomDat(CustomDatPath(), stored);
    const QByteArray before = readBytes(CustomDatPath());
    frmMain& m = start();
    frmModifySlideshow& e = editor();
    CommonDialogScript::queueFileName("/p/" + QString(300, 'n') + ".jpg");  // more than the disk takes
    e.cmdAddCustom_Click();
    {
        FullDisk full;
        e.cmdExit_Click();
    }
    EXPECT_EQ(readBytes(CustomDatPath()), before);
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    const QString said = MsgBoxScript::shown()[0].prompt;
    EXPECT_TRUE(said.contains("could not be saved") && said.contains("File too large")) << said.toStdString();
    EXPECT_TRUE(editorLoaded());  // the changes are still there to save or cancel
    EXPECT_EQ(e.lstAddCustom()->ListCount(), 4);
    EXPECT_EQ(m.lstAddCustom()->items(), stored);
}

// A file of exactly CustomDatMaxBytes is read as one entry, since no line ends. One byte more is
// refused at start and in the editor with a message, and Exit must not overwrite it.
TEST_F(PictureEditorTest, AnOversizedListIsNeitherReadNorOverwritten) {
    writeBytes(CustomDatPath(), QByteArray(CustomDatMaxBytes, 'x'));
    EXPECT_EQ(ReadCustomDat(CustomDatPath()).size(), 1);  // the bound itself is read
    const QByteArray huge(CustomDatMaxBytes + 1, 'x');       // one line, no entry ends
    writeBytes(CustomDatPath(), huge);
    frmMain& m = start();
    EXPECT_TRUE(m.lstAddCustom()->items().isEmpty());
    frmModifySlideshow& e = editor();
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.contains("larger than")) << MsgBoxScript::shown()[0].prompt.toStdString();
    e.cmdExit_Click();
    EXPECT_EQ(readBytes(CustomDatPath()), huge);
}

// The reader takes a list of up to its limit; the writer never writes more.
TEST(CustomDatFormat, AListLargerThanTheReaderTakesIsNeverWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("custom.dat");
    WriteCustomDat(path, {"/p/kept.jpg"});
    // The string is 3 characters of /p/ plus the limit minus 5, so the limit minus 2; with CR LF
    // it fills the limit exactly. Adding /p/b then pushes past it, so the write throws and the
    // file keeps the single entry.
    const QString atLimit = "/p/" + QString(int(CustomDatMaxBytes) - 5, 'a');  // with CR LF: the limit exactly
    WriteCustomDat(path, {atLimit});
    EXPECT_EQ(ReadCustomDat(path), QStringList{atLimit});
    try {
        WriteCustomDat(path, {atLimit, "/p/b"});
        ADD_FAILURE() << "written";
    } catch (const RuntimeError& e) {
        EXPECT_TRUE(e.description().contains("more than")) << e.description().toStdString();
    }
    EXPECT_EQ(ReadCustomDat(path), QStringList{atLimit});
}

// Saving a list past the limit is refused before anything is written: the
// stored file and the running slide show keep the old list, the editor its
// changes, and the user is told why.
TEST_F(PictureEditorTest, ASaveLargerThanTheListMayHoldKeepsTheFileAndTheShow) {
    const QStringList stored{"/p/a.jpg", "/p/b.jpg"};
    WriteCustomDat(CustomDatPath(), stored);
    const QByteArray before = readBytes(CustomDatPath());
    frmMain& m = start();
    frmModifySlideshow& e = editor();
    const QString longPath = "/pictures/" + QString(90, 'p') + "/";
    // Each added entry is at least the 101 characters of longPath plus a number, .jpg and CR LF.
    // Ten entries more than the limit divided by 101 therefore surely exceed it.
    const int added = int(CustomDatMaxBytes / longPath.size()) + 10;  // past the limit
    for (int i = 0; i < added; ++i) e.lstAddCustom()->AddItem(longPath + QString::number(i) + ".jpg");
    const qsizetype shownBefore = MsgBoxScript::shown().size();  // the start without a database says so
    e.cmdExit_Click();
    // Compared whole, so that a failure does not print the long list.
    EXPECT_TRUE(readBytes(CustomDatPath()) == before);
    EXPECT_TRUE(m.lstAddCustom()->items() == stored);
    EXPECT_TRUE(editorLoaded());
    EXPECT_EQ(e.lstAddCustom()->ListCount(), added + 2);
    ASSERT_EQ(MsgBoxScript::shown().size(), shownBefore + 1);
    const QString said = MsgBoxScript::shown().last().prompt;
    EXPECT_TRUE(said.contains("could not be saved") && said.contains("Remove some pictures")) << said.toStdString();
}

// Esc and the close box must each unload the editor and discard the added entry, as Cancel does.
// The next get then shows only the stored entry.
TEST_F(PictureEditorTest, EscAndTheCloseBoxUnloadLikeCancel) {
    WriteCustomDat(CustomDatPath(), {"/p/a.jpg"});
    for (const char* how : {"Esc", "close box"}) {
        SCOPED_TRACE(how);
        frmModifySlideshow& e = editor();
        CommonDialogScript::queueFileName("/p/b.jpg");
        e.cmdAddCustom_Click();
        if (QByteArray(how) == "Esc") {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&e, &esc);
        } else {
            e.close();
        }
        EXPECT_FALSE(editorLoaded());  // so the next opening reads the file afresh
        EXPECT_EQ(editor().lstAddCustom()->items(), QStringList({"/p/a.jpg"}));
        editor().cmdCancel_Click();
    }
    EXPECT_EQ(readBytes(CustomDatPath()), QByteArray("/p/a.jpg\r\n"));
}

// Cancel pressed while the Open dialog is up (a screen reader can): the
// editor goes once the dialog has returned, and nothing is saved.
TEST_F(PictureEditorTest, CancelUnderTheOpenDialogClosesTheEditorOnceItReturns) {
    writeBytes(CustomDatPath(), "/p/a.jpg\r\n");
    CommonDialogScript::uninstall();
    frmModifySlideshow& e = editor();
    QPointer<frmModifySlideshow> alive(&e);
    ASSERT_TRUE(ShowActive(&e));
    // The real QFileDialog is used here. Add is clicked, and Cancel is clicked while the dialog it
    // opened is up; the result names that dialog's class. The editor is unloaded once the dialog
    // returns.
    EXPECT_EQ(CloseUnderDialog([&] { e.findChild<QPushButton*>("cmdAddCustom")->click(); },
                               [&] { e.findChild<QPushButton*>("cmdCancel")->click(); }),
              "QFileDialog");
    EXPECT_FALSE(editorLoaded());
    // The editor is deleted only when deferred deletes run; after that the QPointer must read
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_EQ(readBytes(CustomDatPath()), "/p/a.jpg\r\n");
}
