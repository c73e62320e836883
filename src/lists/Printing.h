#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class QFileDevice;
class Printer;
class frmMain;

// print.que in the program folder.
QString PrintQueuePath();

// The print queue file open for output: text in the Western code page,
// lines ended by CR LF, laid out in character columns by the same Tab rule
// as the printer.
class QueueFile {
public:
    QueueFile();
    ~QueueFile();
    QueueFile(const QueueFile&) = delete;
    QueueFile& operator=(const QueueFile&) = delete;

    // Creates or empties the file. With `whole` the file is replaced only
    // when Close succeeds, so a failed write leaves the old file as it was.
    void OpenForOutput(const QString& path, bool whole);
    bool isOpen() const;
    void Tab(int n);
    void Print(const QString& text);
    void EndLine();
    void PrintLine(int tab, const QString& text);
    // Writes everything so far to the disk; a failing write raises.
    void Flush();
    // Nothing happens when the file is not open.
    void Close();
    // Closes without keeping what a whole-file write has written so far.
    void Discard();

private:
    void write(const QByteArray& bytes);
    [[noreturn]] void fail() const;
    std::unique_ptr<QFileDevice> file_;
    QString path_;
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
constexpr int LeftSideLeadIn = 43;
constexpr int RightSideLeadIn = 121;
// Sets the printer up for a card: orientation 2 (landscape), scale 100.
void SetCardOrientation(Printer& printer);
void SetCardScale(Printer& printer);
// One card for the drink the main window shows, under `name`.
void PrintIndexCard(Printer& printer, const frmMain& main, const QString& name, int leadIn);
