#include "CustomDat.h"

#include "CodePage.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>

QString CustomDatPath() { return ProgramFile(QStringLiteral("custom.dat")); }

QStringList ParseCustomDat(const QByteArray& bytes) {
    const QString text = CodePage::toUnicode(bytes);
    QStringList entries;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto atLineEnd = [&](qsizetype k) { return k >= n || text[k] == '\r' || text[k] == '\n'; };
    while (i < n) {
        while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
        QString field;
        if (i < n && text[i] == '"') {
            // Runs to the next quote; a doubled quote inside stands for one.
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            while (!atLineEnd(i) && text[i] != ',') ++i;  // anything after the quote is dropped
        } else {
            const qsizetype start = i;
            while (!atLineEnd(i) && text[i] != ',') ++i;
            field = text.mid(start, i - start).trimmed();
        }
        if (!field.isEmpty()) entries << field;
        if (i < n && text[i] == ',') {
            ++i;
        } else {
            if (i < n && text[i] == '\r') ++i;
            if (i < n && text[i] == '\n') ++i;
        }
    }
    return entries;
}

QStringList ReadCustomDat(const QString& path) {
    QFile f(path);
    if (!f.exists()) throw RuntimeError(Err::FileNotFound);
    // A pipe or a device would block the read for ever.
    if (!QFileInfo(path).isFile())
        throw RuntimeError(Err::PathFileAccess, QStringLiteral("Path/File access error: %1 is not a file").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw RuntimeError(Err::PathFileAccess, QStringLiteral("Path/File access error: %1").arg(f.errorString()));
    // A list of picture paths is small; anything larger is no such list,
    // and reading it whole could take all the memory there is.
    const QByteArray bytes = f.read(CustomDatMaxBytes + 1);
    if (bytes.size() > CustomDatMaxBytes)
        throw RuntimeError(Err::PathFileAccess,
                           QStringLiteral("Path/File access error: %1 is larger than %2 bytes, more than a picture list "
                                          "holds, so it is not read").arg(path).arg(CustomDatMaxBytes));
    // read() gives what it got before a failing read: never take that
    // for the whole list.
    if (f.error() != QFileDevice::NoError)
        throw RuntimeError(Err::DeviceIO, QStringLiteral("Device I/O error: %1").arg(f.errorString()));
    return ParseCustomDat(bytes);
}

namespace {
// An entry the reading rule would change (split at a comma, lose a quote or
// its outer blanks) is written in quotes, a quote inside it doubled.
QString fieldText(const QString& entry) {
    const bool plain = !entry.contains(',') && !entry.contains('"') && !entry.contains('\r') &&
                       !entry.contains('\n') && entry == entry.trimmed();
    if (plain) return entry;
    QString quoted = entry;
    quoted.replace('"', QStringLiteral("\"\""));
    return '"' + quoted + '"';
}
}  // namespace

bool CustomDatHolds(const QString& entry) { return CodePage::holds(entry); }

void WriteCustomDat(const QString& path, const QStringList& entries) {
    // The file is in the Western code page: a path it cannot hold would be
    // stored with question marks and name another file.
    for (const QString& e : entries)
        if (!CustomDatHolds(e))
            throw RuntimeError(Err::InvalidProcedureCall,
                               QStringLiteral("The picture list cannot store the path %1: it holds characters outside "
                                              "the Western character set.").arg(e));
    QByteArray bytes;
    for (const QString& e : entries) bytes += CodePage::fromUnicode(fieldText(e)) + "\r\n";
    // A list the reader would refuse is not written: the stored one is kept.
    if (bytes.size() > CustomDatMaxBytes)
        throw RuntimeError(Err::PathFileAccess,
                           QStringLiteral("The picture list holds %1 entries, which take %2 bytes: more than the %3 "
                                          "bytes a picture list may hold. Remove some pictures and save again.")
                               .arg(entries.size())
                               .arg(bytes.size())
                               .arg(CustomDatMaxBytes));
    const QString failure = WriteWholeFile(path, bytes);
    if (!failure.isEmpty())
        throw RuntimeError(Err::PathFileAccess, QStringLiteral("Cannot write %1: %2").arg(path, failure));
}

QStringList ReadSlideShowList() {
    QStringList entries = ReadCustomDat(CustomDatPath());
    for (QString& e : entries) e = SlideShowEntry(e);
    return entries;
}

QString SlideShowEntry(const QString& entry) {
    if (entry.startsWith(QStringLiteral("\\Images\\"))) return ProgramFile(entry);
    return entry;
}
