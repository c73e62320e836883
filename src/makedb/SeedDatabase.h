#pragma once
#include <QString>

// Builds a drink database from the text sources of a seed folder:
// glasses.txt, drinks.xml (drink documents), substitutes.txt and tips.xml.
// Refuses bad sources with a message naming the drink and line. The file is
// written beside `outPath` and moved into place only when complete.
void BuildDrinkDatabase(const QString& seedDir, const QString& outPath, const QString& password);
