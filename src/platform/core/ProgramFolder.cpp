/*
 * Gives the program folder, or POURWISE_HOME made absolute when that is set, and builds paths to
 * files inside it.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("POURWISE_HOME");
    if (!home.isEmpty()) return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString ProgramFile(const QString& relative) {
    QString rel = relative;
    // Backslashes become '/' and leading separators are dropped, so "\Images\a.jpg" gives the
    // folder + "/Images/a.jpg".
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/'))) rel.remove(0, 1);
    return ProgramFolder() + QLatin1Char('/') + rel;
}
