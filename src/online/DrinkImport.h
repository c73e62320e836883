#pragma once
#include <QList>
#include <QString>

class XmlDocument;
struct XmlNode;

// One drink of a drink document, as read and checked before anything of the
// document is stored.
struct DocumentLine {
    QString type, amount, substitute, noAlcohol;
};
struct DocumentDrink {
    QString name, directions;
    qint16 glassType = 0;
    QList<DocumentLine> lines;
};

// The drinks of a loaded document, in document order. A document that lacks
// an element the importer reads, or carries a text or number that does not
// fit its column, is refused as a whole (RuntimeError naming the drink).
QList<DocumentDrink> ReadDocumentDrinks(const XmlDocument& doc);

// Imports the drinks not yet stored, in one transaction: a failure leaves
// nothing of the document behind.
void ImportDrinks(const QList<DocumentDrink>& drinks);

// Loads the file into `doc` and imports it.
void AddNewRecordsToDatabase(XmlDocument& doc, const QString& strLocalFileName);
bool CheckForDuplicateDrink(const QString& DrinkName);
double GetNextDrinkID();
// The ingredient's ID, created first (proper case, its group and mark from
// the document) when no ingredient has that name in any case.
qint32 GetIngredientID(const XmlNode& ingredientNode);
qint32 GetIngredientID(const DocumentLine& line);
// Overwrites the file in whole 4096-byte blocks and deletes it; a missing
// file is created first.
void DestroyFile(const QString& sFile);
