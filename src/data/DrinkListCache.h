#pragma once
#include "DBLib.h"
#include "HashTable.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <bitset>
#include <memory>
#include <optional>
#include <vector>

// One drink test each, run against the ingredient set the caller built with
// BuildIngredientSet (the name says which set that should be): true when the
// drink has at least one recipe line and every line's ingredient is in it.
bool IsDrinkInStock(qint32 DrinkID, HashTable& IngredientSet);
bool IsDrinkInStockNonAlcoholic(qint32 DrinkID, HashTable& IngredientSet);
bool IsDrinkNonAlcoholic(qint32 DrinkID, HashTable& IngredientSet);
// A new set, sized by the number of ingredients: StockOnly gives the ones in
// stock, else StockAndNonAlcohol the ones in stock and non-alcoholic, else
// the non-alcoholic ones.
std::shared_ptr<HashTable> BuildIngredientSet(bool StockOnly, bool StockAndNonAlcohol);

// The same sets for testing every recipe line at once: a bit per 16-bit ID
// (the IDs recipe lines hold), any other ID in a sorted list.
class IngredientIds {
public:
    void insert(qint64 id);
    bool contains(qint64 id) const {
        const quint64 at = quint64(id) + 32768;  // wraps below -32768
        if (at < 65536) return small_[size_t(at)];
        return !large_.empty() && std::binary_search(large_.begin(), large_.end(), id);
    }

private:
    std::bitset<65536> small_;
    std::vector<qint64> large_;
};
IngredientIds ReadIngredientIds(bool StockOnly, bool StockAndNonAlcohol);

// What a drink's recipe lines say about one ingredient set.
struct LineCover {
    qint32 drinkId = 0;
    bool any = false;        // some line's ingredient is in the set
    bool all = true;         // every line's ingredient is in the set
    qint32 counted = 0;      // lines whose ingredient is in `counted` (below)
};
// The entry of every drink that has recipe lines, read in one pass over the
// lines. Drinks numbered close together, as the program numbers them, take a
// byte each in a table by ID, small enough to stay in the processor's cache
// while the lines come in drink after drink at random; lines of drinks outside
// the drinks' IDs, or of drinks numbered far apart, are sorted by drink ID.
class RecipeLineCovers {
public:
    // The entry of a drink, or nullopt when it has no recipe lines.
    std::optional<LineCover> find(qint32 drinkId) const {
        const quint64 at = quint64(qint64(drinkId) - base_);
        if (at < quint64(byId_.size())) {
            const quint8 b = byId_[size_t(at)];
            if (!(b & (kIn | kOut))) return std::nullopt;
            const qint32 counted = b >> kCountShift;
            return LineCover{drinkId, (b & kIn) != 0, (b & kOut) == 0,
                             counted == kCountMax ? counted + moreCounted_.value(drinkId) : counted};
        }
        return findSorted(drinkId);
    }

private:
    friend RecipeLineCovers CoverRecipeLines(const IngredientIds& set, const IngredientIds& counted);
    std::optional<LineCover> findSorted(qint32 drinkId) const;
    // A drink's byte: a line in the set, a line not in it, and its counted
    // lines up to kCountMax; those beyond are in moreCounted_.
    static constexpr quint8 kIn = 1, kOut = 2;
    static constexpr int kCountShift = 2, kCountMax = 63;
    qint32 base_ = 0;
    std::vector<quint8> byId_;         // byte of drink base_ + i
    QHash<qint32, qint32> moreCounted_;
    std::vector<LineCover> sorted_;    // the others, by drink ID
};
// `counted` is a second set whose lines are counted.
RecipeLineCovers CoverRecipeLines(const IngredientIds& set, const IngredientIds& counted);

// The position of each ID in a sorted list of IDs: looked up at once where
// the IDs are dense, as the program numbers drinks, by halves otherwise.
// Whether an ID is there is a bit where the IDs span a moderate range.
class IdPositions {
public:
    explicit IdPositions(std::vector<qint32> sortedIds);
    qsizetype find(qint32 id) const;  // -1 when absent
    bool empty() const { return ids_.empty(); }
    bool contains(qint32 id) const {
        const quint64 at = quint64(qint64(id) - base_);
        if (!bits_.empty()) return at < quint64(bits_.size()) * 64 && (bits_[at / 64] >> (at % 64) & 1);
        return find(id) >= 0;
    }

private:
    std::vector<qint32> ids_;
    qint32 base_ = 0;
    std::vector<qint32> dense_;  // position by id - base_, -1 for none
    std::vector<quint64> bits_;  // bit id - base_ set for each ID
};

// A computed view's answer ("CurrentStock", "NonAlcoholic" or
// "CurrentStockNonAlcoholic"; no other name is taken) is the set of drinks it
// lists, with a mark that it is valid for the data as it stands. A file whose
// answers are not yet in their own tables (read-only, or held when it was
// opened) has none: no view counts as valid and nothing is stored in them.

// False for a file whose answers could not yet be moved to their own tables
// (opened read-only, or held by another program when opened): it keeps them
// in its older columns until they are.
bool ViewAnswersInOwnTables();

// Stores the given drink-list entries (decoded names) as the cached view of
// FlagColumn and marks it valid. Yields after entries 0, 10, 20, ...
void CacheDrinkList(const QString& FlagColumn, const QStringList& entries);
// The same for a view whose rows the caller has compared with the stored
// answer: adds the drinks of `mark`, takes out those of `unmark`, yields as
// for `entryCount` entries and marks the view valid. The view was computed
// from the data as it stood at `computedAt`: when anything changed since
// (during the yields too), nothing is written and the result is false, so
// that no cache is marked valid for data it was not computed from.
bool CacheDrinkListChanges(const QString& FlagColumn, qsizetype entryCount, const QList<qint32>& mark,
                           const QList<qint32>& unmark, const Database::Stamp& computedAt);
bool IsDrinkListCached(const QString& FlagColumn);
// The drinks a view's stored answer lists, in ID order, and their number.
std::vector<qint32> CachedDrinkIds(const QString& FlagColumn);
qint64 CountCachedDrinks(const QString& FlagColumn);
void InvalidateStockCaches();
void InvalidateNonAlcoholicCaches();
// Stores one drink's place in the three answers, leaving their validity.
void SetDrinkFlags(qint32 DrinkID, bool inStock, bool inStockNonAlcoholic, bool nonAlcoholic);
// The same, computed from the drink's recipe lines.
void UpdateDrinkFlags(qint32 DrinkID);
