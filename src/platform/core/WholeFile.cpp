#include "WholeFile.h"

#include <QSaveFile>

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    // Unbuffered: a write that fails (a full disk) is seen here. A buffered
    // one would only fail when the file is closed, and the empty new file
    // would still replace the old one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return f.errorString();
    // A short write has no error of its own: the next one tells why.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) break;
        done += n;
    }
    if (done != bytes.size() || f.error() != QFileDevice::NoError) {
        const QString why = f.errorString();
        f.cancelWriting();
        return why;
    }
    if (!f.commit()) return f.errorString();
    return {};
}
