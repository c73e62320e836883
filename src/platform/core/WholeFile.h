#pragma once
#include <QByteArray>
#include <QString>

class QFileDevice;

// Replaces a file's contents with `bytes`, or leaves the old file as it was:
// the new contents go to a file beside it, which takes the old one's place
// only once every byte is on disk; the swap itself is on disk on return.
// Returns an empty text on success, or what failed (a full disk, no
// permission, ...) in words for the user.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

// Writes every byte to a file opened unbuffered, so that a failure (a full
// disk) is seen at the write; false when any byte was refused.
bool WriteAllBytes(QFileDevice& f, const QByteArray& bytes);
