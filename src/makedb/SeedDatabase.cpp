#include "SeedDatabase.h"

#include "DBLib.h"
#include "DrinkDocument.h"
#include "DrinkListCache.h"
#include "Lib.h"
#include "Lookups.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QTextStream>

namespace {
constexpr int kSeedError = 9001;

[[noreturn]] void refuse(const QString& message) { throw RuntimeError(kSeedError, message); }

QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) refuse(QStringLiteral("Cannot read %1").arg(path));
    QStringList lines;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith('#')) lines << line;
    }
    return lines;
}

struct Ingredient {
    bool nonAlcoholic = false;
    QString firstUse;
    int group = 0;
};

struct Seed {
    QMap<int, QString> glasses;
    XmlDocument drinks;
    QHash<QString, Ingredient> ingredients;  // by lower-case name
    QList<QStringList> groups;
    XmlDocument tips;
};

void readGlasses(const QString& dir, Seed& seed) {
    for (const QString& line : readLines(dir + "/glasses.txt")) {
        const QStringList f = line.split('\t');
        bool ok = false;
        const int id = f.value(0).toInt(&ok);
        if (f.size() != 2 || !ok || id < 1 || id > 32767) refuse("glasses.txt: bad line: " + line);
        seed.glasses.insert(id, f.at(1).trimmed());
    }
}

void checkDrinks(Seed& seed) {
    QHash<QString, int> names;
    for (int i = 1; i <= seed.drinks.itemCount(); ++i) {
        const XmlNode& drink = seed.drinks.item(i);
        const QString name = ChildText(drink, "name").trimmed().toUpper();
        const QString where = QStringLiteral("drink %1 '%2'").arg(i).arg(name);
        if (name.isEmpty()) refuse(QStringLiteral("drink %1 has no name").arg(i));
        if (names.contains(name)) refuse(where + QStringLiteral(": the name is used twice (also drink %1)").arg(names[name]));
        names.insert(name, i);
        bool ok = false;
        const int glass = ChildText(drink, "glassType").trimmed().toInt(&ok);
        if (!ok || !seed.glasses.contains(glass)) refuse(where + ": unknown glass type '" + ChildText(drink, "glassType") + "'");
        const XmlNode* lines = drink.childByName("ingredients");
        if (!lines) refuse(where + ": no ingredients element");
        for (int k = 1; k <= lines->childCount(); ++k) {
            const XmlNode& line = lines->item(k);
            const QString lineWhere = where + QStringLiteral(", line %1").arg(k);
            const QString type = ChildText(line, "type").trimmed();
            if (type.isEmpty()) refuse(lineWhere + ": the line has no ingredient");
            const QString flag = ChildText(line, "noAlcohol");
            if (flag != "Y" && flag != "N") refuse(lineWhere + ": noAlcohol must be Y or N");
            const bool nonAlcoholic = flag == "Y";
            auto it = seed.ingredients.find(type.toLower());
            if (it == seed.ingredients.end()) {
                seed.ingredients.insert(type.toLower(), Ingredient{nonAlcoholic, where, 0});
            } else if (it->nonAlcoholic != nonAlcoholic) {
                refuse(lineWhere + ": ingredient '" + type + "' is marked " + (nonAlcoholic ? "non-alcoholic" : "alcoholic") +
                       " here but not in " + it->firstUse);
            }
        }
    }
}

void readGroups(const QString& dir, Seed& seed) {
    int number = 0;
    for (const QString& line : readLines(dir + "/substitutes.txt")) {
        ++number;
        for (const QString& raw : line.split('|')) {
            const QString name = raw.trimmed();
            auto it = seed.ingredients.find(name.toLower());
            if (it == seed.ingredients.end())
                refuse(QStringLiteral("substitutes.txt, group %1: no drink uses '%2'").arg(number).arg(name));
            if (it->group != 0)
                refuse(QStringLiteral("substitutes.txt, group %1: '%2' is already in group %3").arg(number).arg(name).arg(it->group));
            it->group = number;
        }
    }
}

void writeDatabase(Seed& seed) {
    Transaction tx(DrinkDatabase);
    for (auto g = seed.glasses.cbegin(); g != seed.glasses.cend(); ++g)
        ExecuteSQL("INSERT INTO GlassTypes (GlassID, GlassType) VALUES (?, ?)", {g.key(), g.value()});
    for (int i = 1; i <= seed.tips.itemCount(); ++i) {
        const XmlNode& tip = seed.tips.item(i);
        ExecuteSQL("INSERT INTO Tips (Title, Description) VALUES (?, ?)",
                   {ChildText(tip, "title").trimmed(), ChildText(tip, "text").simplified()});
    }
    for (int i = 1; i <= seed.drinks.itemCount(); ++i) {
        const XmlNode& drink = seed.drinks.item(i);
        AddDrink(i, ChildText(drink, "name").trimmed().toUpper(), qint16(ChildText(drink, "glassType").toInt()),
                 ChildText(drink, "directions").simplified(), "", "", "", "", "");
        const XmlNode* lines = drink.childByName("ingredients");
        for (int k = 1; k <= lines->childCount(); ++k) {
            const XmlNode& line = lines->item(k);
            const QString type = ChildText(line, "type").trimmed();
            qint32 id = FindIngredientID(type);
            if (id == -1) {
                const Ingredient& ing = seed.ingredients[type.toLower()];
                id = AddIngredient(type, ing.group ? QString::number(ing.group) : QString(),
                                   ing.nonAlcoholic ? "True" : "False");
            }
            AddDrinkIngredient(i, qint16(id), ChildText(line, "amount").trimmed());
        }
        UpdateDrinkFlags(i);
    }
    tx.commit();
}
}  // namespace

void BuildDrinkDatabase(const QString& seedDir, const QString& outPath, const QString& password) {
    Seed seed;
    readGlasses(seedDir, seed);
    seed.drinks.load(seedDir + "/drinks.xml");
    checkDrinks(seed);
    readGroups(seedDir, seed);
    seed.tips.load(seedDir + "/tips.xml");

    const QString temp = outPath + ".part";
    QFile::remove(temp);
    auto previous = DrinkDatabase;
    try {
        {
            DrinkDatabase = Database::open(temp, password, true);
            CreateDrinkSchema(*DrinkDatabase);
            writeDatabase(seed);
            IngredientSet.reset();
            DrinkDatabase.reset();
        }
        DrinkDatabase = previous;
    } catch (...) {
        DrinkDatabase = previous;
        QFile::remove(temp);
        throw;
    }
    QFile::remove(outPath);
    if (!QFile::rename(temp, outPath)) refuse("Cannot write " + outPath);
}
