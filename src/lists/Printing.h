#pragma once
#include <QString>
#include <QStringList>

class Printer;
class MainWindow;

// print.que in the program folder.
QString PrintQueuePath();

// The print queue being written: text in the Western code page, lines
// ended by CR LF, laid out in character columns by the same Tab rule as the
// printer. What is written stays in memory until Save, which replaces the
// file whole, so a disk that refuses the data leaves the old file as it was.
class QueueFile {
public:
    QueueFile();
    ~QueueFile();
    QueueFile(const QueueFile&) = delete;
    QueueFile& operator=(const QueueFile&) = delete;

    // Starts an empty queue for `path`; the file is emptied by the first Save.
    void OpenForOutput(const QString& path);
    bool isOpen() const;
    void Tab(int n);
    void Print(const QString& text);
    void EndLine();
    void PrintLine(int tab, const QString& text);
    // Replaces the file with everything written since opening. When that
    // fails, the file keeps its old contents, what was written since the
    // last Save is dropped, and the error names the cause.
    void Save();
    // Saves what is not saved yet and closes; nothing happens when the
    // queue is not open.
    void Close();
    // Closes without saving.
    void Discard();

private:
    QString path_;
    QByteArray text_;
    qsizetype saved_ = -1;  // bytes of text_ in the file; -1 before the first Save
    bool open_ = false;
    int column_ = 1;
};

// The directions cut into pieces of at most 70 characters, each ending
// after its last blank where there is one.
QStringList WrapQueueText(const QString& text);
// Writes the wrapped text, each piece at Tab(indent); the file is left at
// column `indent` of a new line.
void WritePrintQueueText(QueueFile& queue, const QString& text, int indent);
// One drink's block of the queue.
void WritePrintQueueBlock(QueueFile& queue, const QString& name, const QStringList& recipeLines,
                          const QString& directions, const QString& glass);

// The printer dialog every print command shows first; false when cancelled.
bool ShowPrintDialog();
// Prints print.que as many copies as the dialog asked for, one document
// each. `windowQueue` (the caller's queue file) is closed first.
void PrintQueueFile(QueueFile& windowQueue);

// The directions broken for a card: a line ends at the first blank that
// lies more than 75 characters past its start.
QStringList BreakCardText(const QString& text);
// A card's lines stay within its width from the left margin.
constexpr double CardWidthInches = 5;
constexpr int LeftSideLeadIn = 43;
constexpr int RightSideLeadIn = 121;
// Sets the printer up for a card: orientation 2 (landscape), scale 100.
// Both last until the command's PrintRun ends.
void SetCardOrientation(Printer& printer);
void SetCardScale(Printer& printer);
// One card for the drink the main window shows, under `name`. The text
// after the lead-in is kept on one sheet; a text too long for the room
// below the lead-in begins at a sheet's top.
void PrintIndexCard(Printer& printer, const MainWindow& main, const QString& name, int leadIn);
