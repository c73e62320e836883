#include "WholeFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

bool WriteAllBytes(QFileDevice& f, const QByteArray& bytes) {
    // A short write has no error of its own: the next one tells why.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    // Unbuffered: a write that fails (a full disk) is seen here. A buffered
    // one would only fail when the file is closed, and the empty new file
    // would still replace the old one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return f.errorString();
    if (!WriteAllBytes(f, bytes) || f.error() != QFileDevice::NoError) {
        const QString why = f.errorString();
        f.cancelWriting();
        return why;
    }
    // The commit syncs the new file's data and renames it over the old one;
    // the rename itself lasts only once the folder is synced.
    if (!f.commit()) return f.errorString();
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}
