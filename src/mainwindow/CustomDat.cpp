#include "CustomDat.h"

#include "CodePage.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"

#include <QFile>
#include <QSaveFile>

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
            const qsizetype close = text.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            field = text.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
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
    if (!f.open(QIODevice::ReadOnly))
        throw RuntimeError(Err::PathFileAccess, QStringLiteral("Path/File access error: %1").arg(f.errorString()));
    const QByteArray bytes = f.readAll();
    // readAll() gives what it got before a failing read: never take that
    // for the whole list.
    if (f.error() != QFileDevice::NoError)
        throw RuntimeError(Err::DeviceIO, QStringLiteral("Device I/O error: %1").arg(f.errorString()));
    return ParseCustomDat(bytes);
}

void WriteCustomDat(const QString& path, const QStringList& entries) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw RuntimeError(Err::PathFileAccess, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
    for (const QString& e : entries) f.write(CodePage::fromUnicode(e) + "\r\n");
    if (!f.commit()) throw RuntimeError(Err::PathFileAccess, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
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
