/*
 * Builds the shipped drink database from a seed folder in two phases. The readers fill one Seed in
 * a fixed order: glasses, then drinks (which check glass IDs and collect ingredients), then
 * substitute groups (which need those ingredients), then tips. Nothing touches a database until
 * every source has passed its checks. The writer then stores everything in one transaction into a
 * ".part" file and renames that file over the output. Every refusal is a RuntimeError with code
 * 9001 and a message that starts with the file and line.
 */
#include "SeedDatabase.h"

#include "CodePage.h"
#include "DBLib.h"
#include "DrinkDocument.h"
#include "DrinkListCache.h"
#include "Lib.h"
#include "Lookups.h"
#include "RuntimeError.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QTextStream>
#include <QXmlStreamReader>

#include <filesystem>
#include <limits>

namespace {
// The one error code that every refusal of the seed build carries.
constexpr int kSeedError = 9001;

// Never returns, so code after a failed check runs only on input that passed it.
[[noreturn]] void refuse(const QString& message) { throw RuntimeError(kSeedError, message); }

// Keeps the physical line number beside the text, so messages still point into the file after
// comment and blank lines are dropped.
struct SourceLine {
    int number;  // in the file, for messages
    QString text;
};

// The lines that carry data: comments and blank lines are skipped.
QList<SourceLine> readLines(const QString& path) {
    QFile f(path);
    // A file that is missing or unreadable stops the build before anything is parsed.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) refuse(QStringLiteral("Cannot read %1").arg(path));
    QList<SourceLine> lines;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    // The counter advances for every physical line, skipped ones included, and starts at 1 to
    // match the numbering of an editor.
    for (int number = 1; !in.atEnd(); ++number) {
        // Trimming comes first, so an indented "#" line is a comment and a line of only spaces
        // counts as blank.
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith('#')) lines << SourceLine{number, line};
    }
    return lines;
}

// Where each node of an XML document is in its file. XmlDocument keeps no
// positions, so this reads the same bytes and builds the same shape: elements
// and runs of non-blank text.
struct NodeLine {
    // Taken from QXmlStreamReader::lineNumber after the start tag or the text has been read; it
    // stays 0 for the document holder itself.
    qint64 line = 0;
    QList<NodeLine> children;
};

// The stack holds pointers into the tree being built. Only the node on top of the stack gets
// children appended, so the list that holds any pointer still on the stack never reallocates while
// that pointer is in use.
NodeLine nodeLines(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    NodeLine doc;
    QList<NodeLine*> stack{&doc};
    // Character events that follow each other between tags count as one text node, so a run of
    // text reported in several pieces gets one entry.
    bool lastWasText = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            stack.last()->children.append(NodeLine{xml.lineNumber(), {}});
            stack.append(&stack.last()->children.last());
            lastWasText = false;
        } else if (xml.isEndElement()) {
            // Popping returns to the parent, so the next sibling is appended beside this element.
            stack.removeLast();
            lastWasText = false;
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            if (!lastWasText) stack.last()->children.append(NodeLine{xml.lineNumber(), {}});
            lastWasText = true;
        }
    }
    // The document loaded, so it is well formed and has a root.
    return doc.children.value(0);
}

// Loads one of the seed's XML files; `lines` gets the positions of its nodes.
void loadDocument(const QString& dir, const QString& file, XmlDocument& doc, NodeLine& lines) {
    QFile f(dir + "/" + file);
    if (!f.open(QIODevice::ReadOnly)) refuse(QStringLiteral("Cannot read %1: %2").arg(f.fileName(), f.errorString()));
    const QByteArray bytes = f.readAll();
    try {
        // Parse errors from the XML loader are passed on with the file name in front.
        doc.loadXml(bytes);
    } catch (const RuntimeError& e) {
        refuse(file + ": " + e.description());
    }
    // The positions are read only after the load has succeeded, from the same bytes, so both trees
    // describe one document.
    lines = nodeLines(bytes);
}

// The line of child k (from 1) of `node`, or of `node` itself when unknown.
qint64 lineOf(const NodeLine& node, int k) { return k <= node.children.size() ? node.children.at(k - 1).line : node.line; }

// A missing element is refused instead of being read as empty; an element that is present but
// empty passes and gives its text.
QString text(const XmlNode& node, const QString& element, const QString& where) {
    if (!node.childByName(element)) refuse(where + ": no <" + element + "> element");
    return ChildText(node, element);
}

// Drink names, directions and amounts are stored in the Western code page; a
// character outside it would come back as '?'.
bool storable(const QString& s) {
    // A literal '?' is kept as itself, so only other characters that the code page turns into '?'
    // make the text unstorable.
    for (QChar c : s)
        if (c != u'?' && CodePage::ansiCode(c) == '?') return false;
    return true;
}

struct RecipeLine {
    QString type;
    QString amount;
};

struct Drink {
    QString name;  // upper case
    // A glass ID from glasses.txt, so it lies between 1 and 32767.
    qint16 glass = 0;
    QString directions;
    QString where;  // "drinks.xml line N: drink I 'NAME'"
    QList<RecipeLine> lines;
};

struct Ingredient {
    bool nonAlcoholic = false;
    // The place of the first recipe line that used this ingredient, quoted when a later line
    // disagrees about its mark.
    QString firstUse;
    // 0 means no substitute group; otherwise this is the group's data-line position in
    // substitutes.txt.
    int group = 0;
    // 0 until writeDatabase adds the ingredient on its first use.
    qint32 id = 0;
};

struct Seed {
    // Ordered by ID, so the glasses are inserted in ascending ID order.
    QMap<int, QString> glasses;
    QList<Drink> drinks;
    QHash<QString, Ingredient> ingredients;  // by lower-case name
    // Pairs of title and text, in the order of tips.xml.
    QList<QPair<QString, QString>> tips;
};

void readGlasses(const QString& dir, Seed& seed) {
    QHash<QString, int> names;
    for (const SourceLine& line : readLines(dir + "/glasses.txt")) {
        const QString where = QStringLiteral("glasses.txt line %1").arg(line.number);
        // Exactly two tab-separated fields are allowed; "12\tHighball" passes, while "12 Highball"
        // has one field and is refused.
        const QStringList f = line.text.split('\t');
        bool ok = false;
        const int id = f.value(0).toInt(&ok);
        const QString name = f.value(1).trimmed();
        // The upper bound keeps the ID within qint16, the type the drinks store it as; "0\tShot"
        // is refused by the lower bound.
        if (f.size() != 2 || !ok || id < 1 || id > std::numeric_limits<qint16>::max() || name.isEmpty())
            refuse(where + ": bad line: " + line.text);
        if (seed.glasses.contains(id)) refuse(where + QStringLiteral(": glass ID %1 is used twice").arg(id));
        // Glasses are looked up by name without regard to case.
        if (names.contains(name.toLower()))
            refuse(where + ": glass '" + name + QStringLiteral("' is also on line %1").arg(names[name.toLower()]));
        // Remembers the line of each lower-case name, so a second "highball" message can name the
        // first line.
        names.insert(name.toLower(), line.number);
        seed.glasses.insert(id, name);
    }
}

void readDrinks(const QString& dir, Seed& seed) {
    XmlDocument doc;
    NodeLine lines;
    loadDocument(dir, "drinks.xml", doc, lines);
    const auto place = [](qint64 line) { return QStringLiteral("drinks.xml line %1").arg(line); };

    QHash<QString, QString> names;  // upper-case name -> where
    for (int i = 1; i <= doc.itemCount(); ++i) {
        const XmlNode& node = doc.item(i);
        // The i-th item of the document pairs with the i-th element under the root in the
        // positions tree.
        const NodeLine& at = lines.children.at(i - 1);
        if (node.name != "drink") refuse(place(at.line) + QStringLiteral(": item %1 is not a <drink> element").arg(i));
        Drink drink;
        // Names are trimmed and upper-cased before the duplicate check, so "Mai Tai " and "MAI
        // TAI" collide.
        drink.name = text(node, "name", place(at.line) + QStringLiteral(": drink %1").arg(i)).trimmed().toUpper();
        if (drink.name.isEmpty()) refuse(place(at.line) + QStringLiteral(": drink %1 has no name").arg(i));
        drink.where = place(at.line) + QStringLiteral(": drink %1 '%2'").arg(i).arg(drink.name);
        if (!storable(drink.name)) refuse(drink.where + ": the name has characters outside the Western code page");
        if (names.contains(drink.name)) refuse(drink.where + ": the name is used twice (also " + names[drink.name] + ")");
        names.insert(drink.name, drink.where);

        const QString glass = text(node, "glassType", drink.where);
        bool ok = false;
        // The glass must be given as the number of a listed glass, not as its name.
        const int glassId = glass.trimmed().toInt(&ok);
        if (!ok || !seed.glasses.contains(glassId)) refuse(drink.where + ": unknown glass type '" + glass + "'");
        drink.glass = qint16(glassId);
        drink.directions = text(node, "directions", drink.where).trimmed();
        if (!storable(drink.directions))
            refuse(drink.where + ": the directions have characters outside the Western code page");

        const XmlNode* recipe = node.childByName("ingredients");
        if (!recipe) refuse(drink.where + ": no <ingredients> element");
        int recipeIndex = 0;
        while (node.children.at(recipeIndex).name != "ingredients") ++recipeIndex;
        const NodeLine& recipeLines = at.children.at(recipeIndex);
        for (int k = 1; k <= recipe->childCount(); ++k) {
            const XmlNode& line = recipe->item(k);
            const QString lineWhere =
                place(lineOf(recipeLines, k)) + QStringLiteral(": drink %1 '%2', recipe line %3").arg(i).arg(drink.name).arg(k);
            if (line.name != "ingredient") refuse(lineWhere + ": not an <ingredient> element");
            const QString type = text(line, "type", lineWhere).trimmed();
            if (type.isEmpty()) refuse(lineWhere + ": the line has no ingredient");
            const QString flag = text(line, "noAlcohol", lineWhere).trimmed();
            if (flag != "Y" && flag != "N") refuse(lineWhere + ": noAlcohol must be Y or N");
            const QString amount = text(line, "amount", lineWhere).trimmed();
            // A <substitute> element is allowed only when it is blank, because groups are assigned
            // by readGroups from substitutes.txt.
            if (const XmlNode* group = line.childByName("substitute"); group && !group->nodeText().trimmed().isEmpty())
                refuse(lineWhere + ": substitute groups belong in substitutes.txt");
            if (!storable(amount)) refuse(lineWhere + ": the amount has characters outside the Western code page");
            const bool nonAlcoholic = flag == "Y";
            // Ingredients are keyed by lower-case name, so "Lime Juice" and "lime juice" are one
            // ingredient and must agree on the noAlcohol mark.
            auto it = seed.ingredients.find(type.toLower());
            if (it == seed.ingredients.end()) {
                seed.ingredients.insert(type.toLower(), Ingredient{nonAlcoholic, lineWhere, 0, 0});
            } else if (it->nonAlcoholic != nonAlcoholic) {
                refuse(lineWhere + ": ingredient '" + type + "' is marked " + (nonAlcoholic ? "non-alcoholic" : "alcoholic") +
                       " here but not at " + it->firstUse);
            }
            // The line keeps its own spelling of the type; writeDatabase uses the spelling of the
            // first line it meets.
            drink.lines << RecipeLine{type, amount};
        }
        seed.drinks << drink;
    }
}

void readGroups(const QString& dir, Seed& seed) {
    int number = 0;
    for (const SourceLine& line : readLines(dir + "/substitutes.txt")) {
        ++number;  // the group number is the position among data lines
        const QString where = QStringLiteral("substitutes.txt line %1").arg(line.number);
        // Each data line lists names separated by '|'. For example, "Lime juice | Lemon juice" as
        // the third data line puts both into group 3.
        for (const QString& raw : line.text.split('|')) {
            const QString name = raw.trimmed();
            auto it = seed.ingredients.find(name.toLower());
            // Only ingredients that some drink uses can be grouped; names are matched in lower
            // case.
            if (it == seed.ingredients.end()) refuse(where + ": no drink uses '" + name + "'");
            // An ingredient can belong to one group only; listing it again, on the same line or a
            // later one, is refused.
            if (it->group != 0) refuse(where + ": '" + name + QStringLiteral("' is already in group %1").arg(it->group));
            it->group = number;
        }
    }
}

void readTips(const QString& dir, Seed& seed) {
    XmlDocument doc;
    NodeLine lines;
    loadDocument(dir, "tips.xml", doc, lines);
    for (int i = 1; i <= doc.itemCount(); ++i) {
        // The tip's line comes from the positions tree, matched by item index as for the drinks.
        const QString where = QStringLiteral("tips.xml line %1: tip %2").arg(lines.children.at(i - 1).line).arg(i);
        const XmlNode& tip = doc.item(i);
        // Both <title> and <text> must be present; their trimmed texts are stored.
        seed.tips.append({text(tip, "title", where).trimmed(), text(tip, "text", where).trimmed()});
    }
}

void writeDatabase(Seed& seed) {
    // All inserts go through this transaction, which is committed only after every drink has been
    // written.
    Transaction tx(DrinkDatabase);
    for (auto g = seed.glasses.cbegin(); g != seed.glasses.cend(); ++g)
        ExecuteSQL("INSERT INTO GlassTypes (GlassID, GlassType) VALUES (?, ?)", {g.key(), g.value()});
    for (const auto& [title, description] : seed.tips)
        ExecuteSQL("INSERT INTO Tips (Title, Description) VALUES (?, ?)", {title, description});
    // Drink IDs are assigned 1, 2, 3… in the order of drinks.xml.
    for (int i = 1; i <= seed.drinks.size(); ++i) {
        const Drink& drink = seed.drinks.at(i - 1);
        try {
            AddDrink(i, drink.name, drink.glass, drink.directions, "", "", "", "", "");
            for (const RecipeLine& line : drink.lines) {
                // By the seed's own key: the engine folds only ASCII letters, so a
                // lookup by name would add "CRÈME" and "Crème" as two ingredients.
                Ingredient& ing = seed.ingredients[line.type.toLower()];
                // An id of 0 means the ingredient has not been stored yet. Its first use adds it
                // with that line's spelling, its group number as text (empty for no group) and its
                // mark, and later lines reuse the id.
                if (ing.id == 0)
                    ing.id = AddIngredient(line.type, ing.group ? QString::number(ing.group) : QString(),
                                           ing.nonAlcoholic ? "True" : "False");
                AddDrinkIngredient(i, ing.id, line.amount);
            }
            // Called after all of the drink's lines are stored, because the flags depend on its
            // ingredients.
            UpdateDrinkFlags(i);
        } catch (const RuntimeError& e) {
            // A database error is reported with the place of the drink that was being written.
            refuse(drink.where + ": " + e.description());
        }
    }
    tx.commit();
}

void removeFiles(const QString& dbPath) {
    // Removes the database and its "-journal" file; QFile::remove returns false for a file that is
    // missing, and that result is not checked.
    QFile::remove(dbPath);
    QFile::remove(dbPath + "-journal");
}
}  // namespace

void BuildDrinkDatabase(const QString& seedDir, const QString& outPath, const QString& password) {
    Seed seed;
    // The order matters: drinks check glass IDs against the glasses, and groups look up
    // ingredients collected from the drinks.
    readGlasses(seedDir, seed);
    readDrinks(seedDir, seed);
    readGroups(seedDir, seed);
    readTips(seedDir, seed);

    const QString temp = outPath + ".part";
    // Clears a leftover ".part" file and its journal before building.
    removeFiles(temp);
    // The build works through the program's connection; the caller's is put back.
    const auto previous = DrinkDatabase;
    try {
        DrinkDatabase = Database::open(temp, password, true);
        CreateDrinkSchema(*DrinkDatabase);
        writeDatabase(seed);
        // The connection is closed before the rename, so the file is complete when it is moved.
        DrinkDatabase.reset();  // closes the file
    } catch (...) {
        // On any failure the caller's connection comes back and the partial file is removed before
        // the exception goes on.
        DrinkDatabase = previous;
        removeFiles(temp);
        throw;
    }
    DrinkDatabase = previous;
    // rename(2) replaces the old file in one step: it is never missing or half written.
    std::error_code error;
    // The overload that takes an error_code reports failure through `error` instead of throwing.
    std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(outPath).toStdString(), error);
    if (error) {
        // When the rename fails, the temporary file is removed and any earlier output file stays
        // as it was.
        removeFiles(temp);
        refuse("Cannot write " + outPath + ": " + QString::fromStdString(error.message()));
    }
}
