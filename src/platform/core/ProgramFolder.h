#pragma once
#include <QString>

// The folder that holds the program and its files (database, picture list,
// print queue, Images/, help). POURWISE_HOME overrides it.
QString ProgramFolder();
// A file of the program folder; `relative` uses '/' separators.
QString ProgramFile(const QString& relative);
