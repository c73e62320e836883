/*
 * Turns a file path and line into "file:line", dropping the directories.
 */
#include "ScriptedAt.h"

#include <QFileInfo>

QString ScriptedAt(const char* file, int line) {
    return QStringLiteral("%1:%2").arg(QFileInfo(QString::fromUtf8(file)).fileName()).arg(line);
}
