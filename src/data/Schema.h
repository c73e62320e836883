#pragma once
#include <QString>

enum class ColumnType { Text, Int16, Int32, Boolean, Unknown };
// The type a column holds as the program reads and writes it.
ColumnType columnType(const QString& table, const QString& column);
// A table or column of the drink database, named in letters only (any case):
// the only names that may be joined into a statement's text.
bool IsKnownTable(const QString& table);
bool IsKnownColumn(const QString& table, const QString& column);
