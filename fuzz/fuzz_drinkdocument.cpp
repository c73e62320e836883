// Any bytes as a downloaded drink document: read, checked, and imported into
// a scratch database whose changes are rolled back after each input.
#include "DBLib.h"
#include "DrinkDocument.h"
#include "DrinkImport.h"
#include "DrinkListCache.h"
#include "Lookups.h"
#include "RuntimeError.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdint>

namespace {
void scratchDatabase() {
    static QTemporaryDir dir;
    DrinkDatabase = Database::open(dir.filePath("fuzz.dat"), "Fuzz#1234", true);
    CreateDrinkSchema(*DrinkDatabase);
    AddIngredient("Lime Juice", "", "True");
    AddIngredient("Tequila", "2", "False");
    AddDrink(1, "MARGARITA", 5, "Shake.", "", "", "", "", "");
    AddDrinkIngredient(1, 1, "1 oz");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (scratchDatabase(), true);
    (void)ready;
    XmlDocument doc;
    try {
        doc.loadXml(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        const QList<DocumentDrink> drinks = ReadDocumentDrinks(doc);
        Transaction scratch(DrinkDatabase);  // never committed
        ImportDrinks(drinks);
    } catch (const RuntimeError&) {
        // Refused: what the update run reports.
    }
    return 0;
}
