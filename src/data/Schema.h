#pragma once
#include <QString>

enum class ColumnType { Text, Int16, Int32, Boolean, Unknown };
// The type a column holds as the program reads and writes it.
ColumnType columnType(const QString& table, const QString& column);
