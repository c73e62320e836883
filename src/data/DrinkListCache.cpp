#include "DrinkListCache.h"

#include "DBLib.h"
#include "Lib.h"
#include "RuntimeError.h"
#include "TickCount.h"

#include <algorithm>
#include <limits>

namespace {
// IDs spread over at most this span are kept in a table by ID, which costs
// less than it saves; sparser ones are sorted and searched by halves.
bool denseIds(qint64 span, size_t count) { return span <= 4 * qint64(count) + 1024; }

bool drinkTest(qint32 DrinkID, HashTable& set) {
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT IngID FROM DrinkInfo WHERE DrinkID =?"), {DrinkID});
    bool result = false;
    while (!rs->eof()) {
        // A line without an ingredient fails like one whose ingredient is gone.
        const QVariant id = rs->field(0);
        if (id.isNull() || set.Exists(CStr(id)) == 0) {
            result = false;
            break;
        }
        result = true;
        rs->moveNext();
    }
    rs->close();
    return result;
}

// The code under which a computed view keeps its answer; no other name is taken.
int viewCode(const QString& f) {
    if (f == QLatin1String("CurrentStock")) return 2;
    if (f == QLatin1String("NonAlcoholic")) return 3;
    if (f == QLatin1String("CurrentStockNonAlcoholic")) return 4;
    throw RuntimeError(Err::InvalidProcedureCall);
}

QString ingredientQuery(bool StockOnly, bool StockAndNonAlcohol) {
    if (StockOnly) return QStringLiteral("SELECT ID FROM Ingredients WHERE CurrentStock=1");
    if (StockAndNonAlcohol) return QStringLiteral("SELECT ID FROM Ingredients WHERE CurrentStock=1 AND NonAlcohol=1");
    return QStringLiteral("SELECT ID FROM Ingredients WHERE NonAlcohol=1");
}
}  // namespace

bool ViewAnswersInOwnTables() {
    RecordsetPtr rs =
        OpenReadOnlyRecordset(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'CachedViews'"));
    const bool moved = !rs->eof();
    rs->close();
    return moved;
}

bool IsDrinkInStock(qint32 DrinkID, HashTable& IngredientSet) { return drinkTest(DrinkID, IngredientSet); }
bool IsDrinkInStockNonAlcoholic(qint32 DrinkID, HashTable& IngredientSet) { return drinkTest(DrinkID, IngredientSet); }
bool IsDrinkNonAlcoholic(qint32 DrinkID, HashTable& IngredientSet) { return drinkTest(DrinkID, IngredientSet); }

std::shared_ptr<HashTable> BuildIngredientSet(bool StockOnly, bool StockAndNonAlcohol) {
    auto table = std::make_shared<HashTable>();
    {
        // As many buckets as ingredients: sized by the largest ID, one huge
        // ID would cost a bucket for every number below it.
        RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT COUNT(ID) FROM Ingredients"));
        table->SetSize(qMax<qint32>(1, CLng(rs->field(0))));
    }
    RecordsetPtr rs = OpenReadOnlyRecordset(ingredientQuery(StockOnly, StockAndNonAlcohol));
    for (; !rs->eof(); rs->moveNext()) table->Add(CStr(rs->field(0)), QString());
    rs->close();
    return table;
}

void IngredientIds::insert(qint64 id) {
    if (id >= -32768 && id <= 32767) {
        small_.set(size_t(id + 32768));
        return;
    }
    const auto at = std::lower_bound(large_.begin(), large_.end(), id);
    if (at == large_.end() || *at != id) large_.insert(at, id);
}

IngredientIds ReadIngredientIds(bool StockOnly, bool StockAndNonAlcohol) {
    IngredientIds ids;
    RecordsetPtr rs = OpenReadOnlyRecordset(ingredientQuery(StockOnly, StockAndNonAlcohol));
    for (; !rs->eof(); rs->moveNext()) {
        qint64 id;
        ids.insert(rs->integers(&id, 1) ? id : rs->field(0).toLongLong());
    }
    rs->close();
    return ids;
}

// The engine reads the lines from the ingredient index, which holds both
// columns: far fewer pages than the table, in ingredient order. Each line is
// summed into its drink's entry at once where the drinks are numbered close
// together (the table's key gives their range without a scan); any other
// line is kept as its drink and two bits, then summed by sorting.
RecipeLineCovers CoverRecipeLines(const IngredientIds& set, const IngredientIds& counted) {
    RecipeLineCovers covers;
    qint64 lineCount = 0;
    {
        // Lines are numbered as they are added: the last number is about
        // their count, read without a scan (capped against a stray number).
        RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT max(rowid) FROM DrinkInfo"));
        lineCount = std::clamp<qint64>(rs->eof() ? 0 : rs->integer(0).value_or(0), 0, qint64(1) << 24);
        rs->close();
    }
    {
        // Two look-ups of the key, each one step down its index.
        RecordsetPtr rs =
            OpenReadOnlyRecordset(QStringLiteral("SELECT (SELECT min(ID) FROM Drinks), (SELECT max(ID) FROM Drinks)"));
        qint64 range[2];
        if (!rs->eof() && rs->integers(range, 2) == 3 && range[0] >= std::numeric_limits<qint32>::min() &&
            range[1] <= std::numeric_limits<qint32>::max() && range[0] <= range[1] &&
            denseIds(range[1] - range[0] + 1, size_t(lineCount))) {
            covers.base_ = qint32(range[0]);
            covers.byId_.assign(size_t(range[1] - range[0] + 1), 0);
        }
        rs->close();
    }

    struct Line {
        qint32 drinkId;
        bool in, counted;
    };
    std::vector<Line> rest;
    quint8* const byId = covers.byId_.data();
    const quint64 tableSize = covers.byId_.size();
    const qint64 base = covers.base_;
    const auto add = [&](qint32 drinkId, bool in, bool isCounted) {
        const quint64 at = quint64(qint64(drinkId) - base);
        if (at >= tableSize) {
            rest.push_back({drinkId, in, isCounted});
            return;
        }
        quint8& b = byId[at];
        b |= in ? RecipeLineCovers::kIn : RecipeLineCovers::kOut;
        if (isCounted) {
            if ((b >> RecipeLineCovers::kCountShift) < RecipeLineCovers::kCountMax)
                b += 1 << RecipeLineCovers::kCountShift;
            else
                ++covers.moreCounted_[drinkId];
        }
    };
    // The engine hands each line to the program inside its own scan of the
    // ingredient index, which holds both columns.
    ScanPairs(
        QStringLiteral("SELECT count(row_pair(DrinkID, IngID)) FROM DrinkInfo"),
        [&](qint64 drinkId, qint64 ingId) {
            if (qint32(drinkId) != drinkId) return;  // a drink ID beyond 32 bits names no drink
            add(qint32(drinkId), set.contains(ingId), counted.contains(ingId));
        },
        // A line holding anything but two whole numbers, read as the program
        // reads a value.
        [&](const QVariant& drink, const QVariant& ingredient) {
            qint32 drinkId;
            if (drink.typeId() == QMetaType::LongLong) {
                if (qint32(drink.toLongLong()) != drink.toLongLong()) return;  // beyond 32 bits: no drink
                drinkId = qint32(drink.toLongLong());
            } else if (drink.isNull()) {
                return;  // a line of no drink
            } else {
                try {
                    drinkId = CLng(drink);
                } catch (const RuntimeError&) {
                    return;  // no drink ID can be read from it
                }
            }
            // An ingredient ID that cannot be read is in no set, as a missing one.
            std::optional<qint64> ingId;
            if (ingredient.typeId() == QMetaType::LongLong) {
                ingId = ingredient.toLongLong();
            } else if (!ingredient.isNull()) {
                try {
                    ingId = CLng(ingredient);
                } catch (const RuntimeError&) {
                }
            }
            add(drinkId, ingId && set.contains(*ingId), ingId && counted.contains(*ingId));
        });

    std::sort(rest.begin(), rest.end(), [](const Line& a, const Line& b) { return a.drinkId < b.drinkId; });
    for (const Line& l : rest) {
        if (covers.sorted_.empty() || covers.sorted_.back().drinkId != l.drinkId)
            covers.sorted_.push_back({l.drinkId, false, true, 0});
        LineCover& c = covers.sorted_.back();
        c.any = c.any || l.in;
        c.all = c.all && l.in;
        c.counted += l.counted;
    }
    return covers;
}

std::optional<LineCover> RecipeLineCovers::findSorted(qint32 drinkId) const {
    const auto at = std::lower_bound(sorted_.begin(), sorted_.end(), drinkId,
                                     [](const LineCover& c, qint32 id) { return c.drinkId < id; });
    if (at != sorted_.end() && at->drinkId == drinkId) return *at;
    return std::nullopt;
}

IdPositions::IdPositions(std::vector<qint32> sortedIds) : ids_(std::move(sortedIds)) {
    if (ids_.empty()) return;
    const qint64 span = qint64(ids_.back()) - ids_.front() + 1;
    base_ = ids_.front();
    // A bit each over up to a million IDs (128 KB) answers contains() at
    // once: searching by halves for every drink mispredicts a branch a step.
    if (span <= 64 * qint64(ids_.size()) + (qint64(1) << 20)) {
        bits_.assign(size_t((span + 63) / 64), 0);
        for (const qint32 id : ids_) {
            const quint64 at = quint64(qint64(id) - base_);
            bits_[at / 64] |= quint64(1) << (at % 64);
        }
    }
    if (!denseIds(span, ids_.size())) return;
    dense_.assign(size_t(span), -1);
    for (size_t i = 0; i < ids_.size(); ++i) dense_[size_t(qint64(ids_[i]) - base_)] = qint32(i);
}

qsizetype IdPositions::find(qint32 id) const {
    if (!dense_.empty()) {
        const qint64 at = qint64(id) - base_;
        return at < 0 || at >= qint64(dense_.size()) ? -1 : dense_[size_t(at)];
    }
    const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
    return at != ids_.end() && *at == id ? at - ids_.begin() : -1;
}

namespace {
// The yields come first and the writes after them, in one transaction
// without a yield: nothing another handler does meanwhile can end up inside
// it, and a stopped write leaves the previous answer as it was. With
// `computedAt`, the data is checked inside that transaction, after a read
// that keeps other connections from committing until it ends.
template <class Write>
bool writeCache(const QString& FlagColumn, qsizetype entryCount, Write write,
                const std::optional<Database::Stamp>& computedAt = std::nullopt) {
    const int code = viewCode(FlagColumn);
    for (qsizetype i = 0; i < entryCount; i += 10) DoEvents();
    Transaction tx(DrinkDatabase);
    if (!ViewAnswersInOwnTables()) return false;
    if (computedAt && !(DrinkDataStamp() == *computedAt)) return false;
    write(code);
    ExecuteSQL(QStringLiteral("INSERT OR IGNORE INTO CachedViews (ViewCode) VALUES (?)"), {code});
    tx.commit();
    return true;
}

// Runs `sql` in batches of bound values: %1 stands for `mark` once per value,
// joined by commas; `lead` comes before each batch's values.
void inBatches(const QString& sql, const QVariantList& values, const QString& mark = QStringLiteral("?"),
               const QVariantList& lead = {}) {
    constexpr qsizetype kBatch = 500;
    for (qsizetype from = 0; from < values.size(); from += kBatch) {
        const qsizetype n = std::min(kBatch, values.size() - from);
        QString marks = mark;
        marks.reserve(n * (mark.size() + 1));
        for (qsizetype i = 1; i < n; ++i) marks += QLatin1Char(',') + mark;
        ExecuteSQL(sql.arg(marks), lead + values.mid(from, n));
    }
}

QVariantList idValues(const QList<qint32>& list) {
    QVariantList v;
    v.reserve(list.size());
    for (qint32 id : list) v.append(id);
    return v;
}
}  // namespace

// The view ends listing exactly the drinks whose names are among the entries;
// only the drinks that join or leave it are written.
void CacheDrinkList(const QString& FlagColumn, const QStringList& entries) {
    writeCache(FlagColumn, entries.size(), [&](int code) {
        ExecuteSQL(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS CachedNames (Name TEXT PRIMARY KEY)"));
        ExecuteSQL(QStringLiteral("DELETE FROM temp.CachedNames"));
        QVariantList names;
        names.reserve(entries.size());
        for (const QString& entry : entries) names.append(EncodeText(entry));
        inBatches(QStringLiteral("INSERT OR IGNORE INTO temp.CachedNames (Name) VALUES %1"), names, QStringLiteral("(?)"));
        // A drink without a name is never listed.
        ExecuteSQL(QStringLiteral("DELETE FROM CachedDrinks WHERE ViewCode = ? AND DrinkID NOT IN "
                                  "(SELECT ID FROM Drinks WHERE Name IN (SELECT Name FROM temp.CachedNames))"),
                   {code});
        ExecuteSQL(QStringLiteral("INSERT OR IGNORE INTO CachedDrinks (ViewCode, DrinkID) SELECT ?, ID FROM Drinks "
                                  "WHERE Name IN (SELECT Name FROM temp.CachedNames) ORDER BY ID"),
                   {code});
        ExecuteSQL(QStringLiteral("DELETE FROM temp.CachedNames"));
    });
}

bool CacheDrinkListChanges(const QString& FlagColumn, qsizetype entryCount, const QList<qint32>& mark,
                           const QList<qint32>& unmark, const Database::Stamp& computedAt) {
    return writeCache(FlagColumn, entryCount, [&](int code) {
        inBatches(QStringLiteral("INSERT OR IGNORE INTO CachedDrinks (ViewCode, DrinkID) VALUES %1"), idValues(mark),
                  QStringLiteral("(%1, ?)").arg(code));
        inBatches(QStringLiteral("DELETE FROM CachedDrinks WHERE ViewCode = ? AND DrinkID IN (%1)"), idValues(unmark),
                  QStringLiteral("?"), {code});
    }, computedAt);
}

bool IsDrinkListCached(const QString& FlagColumn) {
    const int code = viewCode(FlagColumn);
    if (!ViewAnswersInOwnTables()) return false;
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT 1 FROM CachedViews WHERE ViewCode = ?"), {code});
    const bool valid = !rs->eof();
    rs->close();
    return valid;
}

std::vector<qint32> CachedDrinkIds(const QString& FlagColumn) {
    const int code = viewCode(FlagColumn);
    std::vector<qint32> ids;
    if (!ViewAnswersInOwnTables()) return ids;
    RecordsetPtr rs = OpenReadOnlyRecordset(
        QStringLiteral("SELECT DrinkID FROM CachedDrinks WHERE ViewCode = ? AND DrinkID BETWEEN -2147483648 AND 2147483647"),
        {code});
    for (; !rs->eof(); rs->moveNext()) ids.push_back(qint32(rs->integer(0).value_or(0)));
    rs->close();
    return ids;
}

qint64 CountCachedDrinks(const QString& FlagColumn) {
    const int code = viewCode(FlagColumn);
    if (!ViewAnswersInOwnTables()) return 0;
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT COUNT(*) FROM CachedDrinks WHERE ViewCode = ?"), {code});
    const qint64 n = rs->eof() ? 0 : rs->integer(0).value_or(0);
    rs->close();
    return n;
}

namespace {
// Settings says to earlier versions of the program which older columns they
// may trust; here it also makes the views invalid through the file's
// triggers. The tables are written as well, for a file whose Settings row
// is gone.
void invalidate(const char* settingsColumns, const char* codes) {
    ExecuteSQL(QStringLiteral("UPDATE Settings SET %1").arg(QLatin1String(settingsColumns)));
    if (ViewAnswersInOwnTables()) ExecuteSQL(QStringLiteral("DELETE FROM CachedViews WHERE ViewCode IN (%1)").arg(QLatin1String(codes)));
}
}  // namespace

void InvalidateStockCaches() { invalidate("CurrentStockUpdate = 0, CurrentStockNonAlcoholicUpdate = 0", "2, 4"); }

void InvalidateNonAlcoholicCaches() { invalidate("NonAlcoholicUpdate = 0, CurrentStockNonAlcoholicUpdate = 0", "3, 4"); }

void SetDrinkFlags(qint32 DrinkID, bool inStock, bool inStockNonAlcoholic, bool nonAlcoholic) {
    if (!ViewAnswersInOwnTables()) {
        ExecuteSQL(QStringLiteral("UPDATE Drinks SET CurrentStock = ?, CurrentStockNonAlcoholic = ?, NonAlcoholic = ? WHERE ID = ?"),
                   {int(inStock), int(inStockNonAlcoholic), int(nonAlcoholic), DrinkID});
        return;
    }
    ExecuteSQL(QStringLiteral("DELETE FROM CachedDrinks WHERE ViewCode IN (2, 3, 4) AND DrinkID = ?"), {DrinkID});
    const std::pair<bool, int> flags[] = {{inStock, 2}, {nonAlcoholic, 3}, {inStockNonAlcoholic, 4}};
    for (const auto& [on, code] : flags)
        if (on) ExecuteSQL(QStringLiteral("INSERT INTO CachedDrinks (ViewCode, DrinkID) VALUES (?, ?)"), {code, DrinkID});
}

// Each set lives only for its test.
void UpdateDrinkFlags(qint32 DrinkID) {
    SetDrinkFlags(DrinkID, IsDrinkInStock(DrinkID, *BuildIngredientSet(true, true)),
                  IsDrinkInStockNonAlcoholic(DrinkID, *BuildIngredientSet(false, true)),
                  IsDrinkNonAlcoholic(DrinkID, *BuildIngredientSet(false, false)));
}
