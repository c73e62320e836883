/*
 * Reads a drink document into checked values and stores its new drinks. ReadDocumentDrinks refuses
 * the whole document at the first bad drink, before ImportDrinks writes anything. ImportDrinks
 * then works inside one transaction: it skips drinks whose name is already stored, creates
 * ingredients it does not find, and sets view flags from ingredient sets that FlagSets reads once
 * and keeps up to date. DestroyFile overwrites a file and then deletes it.
 */
#include "DrinkImport.h"

#include "CodePage.h"
#include "DBLib.h"
#include "DrinkDocument.h"
#include "DrinkListCache.h"
#include "Lib.h"
#include "Lookups.h"
#include "RuntimeError.h"

#include <QFile>
#include <QSet>
#include <limits>

namespace {
// Column sizes of the texts a document brings.
constexpr qsizetype MaxNameLength = 255;
constexpr qsizetype MaxDirectionsLength = 32767;  // the stored-text encoding's limit

// The drink number is the 1-based item index of the document.
[[noreturn]] void refuse(int drink, const QString& why) {
    throw RuntimeError(Err::BadXml, QStringLiteral("Drink %1 of the document cannot be stored: %2").arg(drink).arg(why));
}

// The checks run in this order: the element exists, a required text is not blank, the text fits
// maxLength, and the code page can hold it.
QString checkedText(int drink, const XmlNode& node, const QString& element, qsizetype maxLength, bool required) {
    if (!node.childByName(element)) refuse(drink, QStringLiteral("the element '%1' is missing.").arg(element));
    const QString text = ChildText(node, element);
    // Trimming is used only for the emptiness test; the length check and the returned value use
    // the untrimmed text.
    if (required && Trim(text).isEmpty()) refuse(drink, QStringLiteral("its %1 is empty.").arg(element));
    if (text.size() > maxLength)
        refuse(drink, QStringLiteral("its %1 is longer than %2 characters.").arg(element).arg(maxLength));
    if (!CodePage::holds(text)) refuse(drink, QStringLiteral("its %1 has characters the database cannot hold.").arg(element));
    return text;
}

// A whole number of 16 bits, written as decimal digits.
bool parseSmallInt(const QString& text, qint16& value) {
    const QString t = Trim(text);
    // Seven characters allow a sign and six digits; a longer text is rejected without being
    // converted.
    if (t.isEmpty() || t.size() > 7) return false;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!t.at(i).isDigit() && !(i == 0 && (t.at(i) == '-' || t.at(i) == '+'))) return false;
    bool ok = false;
    const int v = t.toInt(&ok);
    // The range check rejects values such as "40000" or "-32769" that toInt accepts.
    if (!ok || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max()) return false;
    value = qint16(v);
    return true;
}
}  // namespace

QList<DocumentDrink> ReadDocumentDrinks(const XmlDocument& doc) {
    QList<DocumentDrink> drinks;
    drinks.reserve(doc.itemCount());
    for (int i = 1; i <= doc.itemCount(); ++i) {
        const XmlNode& node = doc.item(i);
        DocumentDrink d;
        // The name is stored trimmed, and the length limit applies to the untrimmed text.
        d.name = Trim(checkedText(i, node, "name", MaxNameLength, true));
        d.directions = checkedText(i, node, "directions", MaxDirectionsLength, false);
        const QString glass = checkedText(i, node, "glassType", MaxNameLength, false);
        // The glass is read as a number; for example, "  7 " gives 7 and "Highball" refuses the
        // drink.
        if (!parseSmallInt(glass, d.glassType)) refuse(i, QStringLiteral("its glass number '%1' is not a whole number of 16 bits.").arg(glass));
        const XmlNode* lines = node.childByName("ingredients");
        if (!lines) refuse(i, QStringLiteral("the element 'ingredients' is missing."));
        for (int k = 1; k <= lines->childCount(); ++k) {
            const XmlNode& line = lines->item(k);
            DocumentLine l;
            l.type = Trim(checkedText(i, line, "type", MaxNameLength, true));
            l.amount = checkedText(i, line, "amount", MaxNameLength, false);
            l.substitute = Trim(checkedText(i, line, "substitute", MaxNameLength, false));
            l.noAlcohol = checkedText(i, line, "noAlcohol", MaxNameLength, false);
            // The group is parsed only to check it; the line keeps the text, which GetIngredientID
            // passes to AddIngredient.
            qint16 group;
            if (!l.substitute.isEmpty() && !parseSmallInt(l.substitute, group))
                refuse(i, QStringLiteral("the substitute group '%1' of '%2' is not a whole number of 16 bits.").arg(l.substitute, l.type));
            d.lines.append(l);
        }
        drinks.append(d);
    }
    return drinks;
}

bool CheckForDuplicateDrink(const QString& DrinkName) {
    // The name is upper-cased and then encoded, the same form in which ImportDrinks stores names
    // through UCase.
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT COUNT(*) FROM Drinks WHERE Name = ?"),
                                            {EncodeText(UCase(DrinkName))});
    const bool found = CDbl(rs->field(0)) != 0;
    rs->close();
    return found;
}

double GetNextDrinkID() {
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT MAX(ID) FROM Drinks"));
    const QVariant max = rs->field(0);
    rs->close();
    // An empty table gives NULL and so 1; a largest ID of 41 gives 42.
    return max.isNull() ? 1.0 : CDbl(max) + 1;
}

qint32 GetIngredientID(const DocumentLine& line) {
    // A negative result means no ingredient has that name, and only then is one created from the
    // line.
    const qint32 found = FindIngredientID(line.type);
    if (found >= 0) return found;
    return AddIngredient(line.type, line.substitute, line.noAlcohol == QLatin1String("Y") ? "True" : "False");
}

qint32 GetIngredientID(const XmlNode& ingredientNode) {
    // The amount does not identify an ingredient, so an empty one is passed.
    return GetIngredientID(DocumentLine{Trim(ChildText(ingredientNode, "type")), QString(),
                                        Trim(ChildText(ingredientNode, "substitute")),
                                        ChildText(ingredientNode, "noAlcohol")});
}

namespace {
// The three ingredient sets the view flags are computed from, as
// UpdateDrinkFlags builds them, read once per document instead of three
// times per drink. Ingredients the import creates are never in stock.
struct FlagSets {
    // IDs that are in stock, in stock and non-alcoholic, and non-alcoholic.
    QSet<qint32> inStock, inStockNonAlcoholic, nonAlcoholic;

    FlagSets() {
        RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT ID, CurrentStock, NonAlcohol FROM Ingredients"));
        // One pass over the table fills all three sets.
        for (; !rs->eof(); rs->moveNext()) add(CLng(rs->field(0)), CBool(rs->field(1)), CBool(rs->field(2)));
    }
    void add(qint32 id, bool stock, bool nonAlcohol) {
        if (stock) inStock.insert(id);
        if (stock && nonAlcohol) inStockNonAlcoholic.insert(id);
        if (nonAlcohol) nonAlcoholic.insert(id);
    }
    // A drink's flag is set when it has lines and every line's ingredient is in the set.
    static bool covers(const QSet<qint32>& set, const QList<qint32>& ids) {
        // A drink with no lines gets no flag, even though every one of its zero ingredients would
        // be in the set.
        if (ids.isEmpty()) return false;
        for (qint32 id : ids)
            if (!set.contains(id)) return false;
        return true;
    }
};
}  // namespace

void ImportDrinks(const QList<DocumentDrink>& drinks) {
    Transaction tx(DrinkDatabase);
    // The sets are loaded inside the transaction before any import; afterwards they change only
    // through add.
    FlagSets sets;
    for (const DocumentDrink& d : drinks) {
        // A drink whose name is already stored is skipped without a message.
        if (CheckForDuplicateDrink(d.name)) continue;
        // Taken after the previous drink is inserted, so the drinks of one document get
        // consecutive IDs.
        const qint32 id = CLng(GetNextDrinkID());
        AddDrink(id, UCase(d.name), d.glassType, d.directions, "", "", "", "", "");
        QList<qint32> ingredients;
        for (const DocumentLine& line : d.lines) {
            qint32 ingredient = FindIngredientID(line.type);
            if (ingredient < 0) {
                ingredient = GetIngredientID(line);
                // A newly created ingredient joins the non-alcoholic set when its line says "Y",
                // but it never joins either stock set.
                sets.add(ingredient, false, line.noAlcohol == QLatin1String("Y"));
            }
            AddDrinkIngredient(id, ingredient, line.amount);
            ingredients << ingredient;
        }
        // For example, a drink with any newly created ingredient cannot be in stock, though it may
        // still be non-alcoholic.
        const bool stock = FlagSets::covers(sets.inStock, ingredients);
        const bool stockNonAlcoholic = FlagSets::covers(sets.inStockNonAlcoholic, ingredients);
        const bool nonAlcoholic = FlagSets::covers(sets.nonAlcoholic, ingredients);
        // A new drink is in no view's answer yet.
        if (stock || stockNonAlcoholic || nonAlcoholic) SetDrinkFlags(id, stock, stockNonAlcoholic, nonAlcoholic);
    }
    tx.commit();
}

void AddNewRecordsToDatabase(XmlDocument& doc, const QString& strLocalFileName) {
    // Loading happens before the transaction; a load error leaves the database untouched.
    doc.load(strLocalFileName);
    ImportDrinks(ReadDocumentDrinks(doc));
}

void DestroyFile(const QString& sFile) {
    constexpr qint64 Block = 4096;
    const QByteArray xs(Block, 'X');
    const QByteArray blanks(Block, ' ');
    QFile f(sFile);
    if (!f.open(QIODevice::ReadWrite))
        throw RuntimeError(Err::PathFileAccess, QStringLiteral("Cannot overwrite '%1': %2").arg(sFile, f.errorString()));
    // The block count rounds up and adds one; a 10000-byte file gets 3 blocks, so 12288 bytes are
    // written.
    const qint64 blocks = f.size() / Block + 1;
    for (qint64 b = 0; b < blocks; ++b) {
        const qint64 at = b * Block;
        // Each block is written with 'X' and flushed, then written with spaces and flushed, and
        // any failed step stops with an error.
        if (!f.seek(at) || f.write(xs) != Block || !f.flush() || !f.seek(at) || f.write(blanks) != Block || !f.flush())
            throw RuntimeError(Err::PathFileAccess, QStringLiteral("Cannot overwrite '%1': %2").arg(sFile, f.errorString()));
    }
    f.close();
    // The file is closed before it is deleted.
    if (!f.remove()) throw RuntimeError(Err::PathFileAccess, QStringLiteral("Cannot delete '%1': %2").arg(sFile, f.errorString()));
}
