#include "SyntheticDb.h"

#include "DBLib.h"
#include "Lib.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

void BuildSyntheticDatabase(const QString& path, const QString& password, int drinks, int ingredients,
                            int linesPerDrink, unsigned seed) {
    QFile::remove(path);
    QFile::remove(path + "-journal");
    std::shared_ptr<Database> db = Database::open(path, password, true);
    // A throw-away file written once: no journal or sync needed, and a cache
    // that holds the whole file saves encrypting pages that are written again.
    db->executeScript(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144;"));
    CreateDrinkSchema(*db);
    std::mt19937 rng(seed);
    const auto chance = [&rng](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    const auto pick = [&rng](int count) { return int(std::uniform_int_distribution<int>(0, count - 1)(rng)); };

    // Indexes are built after the rows: one sort each instead of 400,000
    // random insertions. Their definitions come from the schema itself.
    QStringList names, indexes;
    {
        const QString sql = QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        for (RecordsetPtr rs = db->query(sql); !rs->eof(); rs->moveNext()) {
            names << rs->field(0).toString();
            indexes << rs->field(1).toString();
        }
    }
    for (const QString& name : names) db->executeScript("DROP INDEX " + name);

    // One transaction: without it every insert is a journal write of its own.
    db->begin();
    for (int g = 1; g <= 25; ++g)
        db->execute(QStringLiteral("INSERT INTO GlassTypes (GlassID, GlassType) VALUES (?, ?)"),
                    {g, QStringLiteral("Glass %1").arg(g, 2, 10, QChar('0'))});

    for (int i = 1; i <= ingredients; ++i) {
        // Every tenth pair of ingredients is a substitute group.
        const QVariant group = (i - 1) % 20 < 2 ? QVariant((i - 1) / 20 + 1) : QVariant();
        db->execute(QStringLiteral("INSERT INTO Ingredients (ID, Ingredient, Substitute, NonAlcohol, CurrentStock) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {i, QStringLiteral("Ingredient %1").arg(i, 5, 10, QChar('0')), group, chance(0.25) ? 1 : 0,
                     chance(0.30) ? 1 : 0});
    }

    static const char* const kAmounts[] = {"1 oz", "1 1/2 oz", "2 oz", "1/2 oz", "3/4 oz", "2 dashes", "Top with", ""};
    static const char* const kDirections[] = {"Shake with ice and strain into a chilled glass.",
                                              "Build over ice and stir gently.",
                                              "Stir with ice, strain and garnish with a twist.",
                                              "Blend with crushed ice until smooth."};
    static const char* const kRareDirections = "Rinse the glass with absinthe, add ice and stir.";
    const int lines = std::clamp(linesPerDrink, 0, ingredients);
    QList<int> used;
    for (int d = 1; d <= drinks; ++d) {
        QString name;
        name += chance(0.05) ? QChar('1' + pick(9)) : QChar('A' + pick(26));
        name += QChar('A' + pick(26));
        name += QChar('A' + pick(26));
        name += QStringLiteral(" DRINK %1").arg(d, 6, 10, QChar('0'));
        // One drink in 10,000 has directions of its own, for a search that finds few;
        // the draw is made all the same, so every other row stays as it was.
        const char* directions = kDirections[pick(4)];
        if (d % 10000 == 0) directions = kRareDirections;
        db->execute(QStringLiteral("INSERT INTO Drinks (ID, Name, Description, GlassType, Favorite) VALUES (?, ?, ?, ?, ?)"),
                    {d, EncodeText(name), EncodeText(QString::fromLatin1(directions)), 1 + pick(25),
                     chance(0.02) ? 1 : 0});
        used.clear();
        while (used.size() < lines) {
            const int ing = 1 + pick(ingredients);
            if (used.contains(ing)) continue;
            used << ing;
            const QString amount = QString::fromLatin1(kAmounts[pick(8)]);
            db->execute(QStringLiteral("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (?, ?, ?)"),
                        {d, ing, amount.isEmpty() ? QVariant() : QVariant(EncodeText(amount))});
        }
    }
    for (const QString& index : indexes) db->executeScript(index);
    db->commit();
}

bool BuildSyntheticDatabaseApart(const QString& path, const QString& password, int drinks, int ingredients,
                                 int linesPerDrink, unsigned seed) {
    const pid_t child = fork();
    if (child == 0) {
        // A failure must not unwind into the parent's code in the child.
        try {
            BuildSyntheticDatabase(path, password, drinks, ingredients, linesPerDrink, seed);
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int TakeDrinksArgument(int& argc, char** argv, int fallback) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--drinks=", 9) != 0) continue;
        const int drinks = std::atoi(argv[i] + 9);
        for (int j = i; j < argc - 1; ++j) argv[j] = argv[j + 1];
        --argc;
        return drinks;
    }
    return fallback;
}
