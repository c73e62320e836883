#include "DrinkViews.h"

#include "DBLib.h"
#include "DrinkListCache.h"
#include "Lib.h"
#include "RuntimeError.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {
// The first column's whole number as CLng reads it, without its general
// conversion for the integers a column usually holds: one call to the engine.
qint32 wholeNumber(const Recordset& rs) {
    qint64 n;
    if (rs.integers(&n, 1) && qint32(n) == n) return qint32(n);
    return CLng(rs.field(0));
}

// The IDs a query lists, in order.
std::vector<qint32> readIds(const QString& sql) {
    std::vector<qint32> ids;
    RecordsetPtr rs = OpenReadOnlyRecordset(sql);
    for (; !rs->eof(); rs->moveNext()) {
        try {
            ids.push_back(wholeNumber(*rs));
        } catch (const RuntimeError&) {
            // A row without a readable ID: the scan of every drink names it.
        }
    }
    rs->close();
    std::sort(ids.begin(), ids.end());
    return ids;
}
}  // namespace

void ReadDrinkViewRows(const QString& flag, const DrinkViewRow& row) {
    QString sql = QStringLiteral("SELECT Name, ID FROM Drinks");
    QVariantList params;
    if (flag == QLatin1String("Favorite")) {
        sql += QStringLiteral(" WHERE Favorite=1");
    } else if (!flag.isEmpty()) {
        const QString computed[] = {ComputedViewFlag(2), ComputedViewFlag(3), ComputedViewFlag(4)};
        const auto at = std::find(std::begin(computed), std::end(computed), flag);
        if (at == std::end(computed))
            throw std::invalid_argument("no list view is kept in the column " + flag.toStdString());
        if (!ViewAnswersInOwnTables()) return;  // no answer stored in this file yet
        // Each listed drink's row by its ID, in ID order.
        sql += QStringLiteral(" WHERE ID IN (SELECT DrinkID FROM CachedDrinks WHERE ViewCode = ?)");
        params << int(at - std::begin(computed)) + 2;
    }
    RecordsetPtr rs = OpenReadOnlyRecordset(sql, params);
    for (; !rs->eof(); rs->moveNext()) row(rs->field(0), rs->field(1));
    rs->close();
}

QString ComputedViewFlag(int viewCode) {
    static const QString flags[] = {{}, {}, "CurrentStock", "NonAlcoholic", "CurrentStockNonAlcoholic"};
    return flags[viewCode];
}

int CountStockIngredients(bool nonAlcoholicOnly) {
    RecordsetPtr rs = OpenReadOnlyRecordset(
        nonAlcoholicOnly ? QStringLiteral("SELECT COUNT(ID) FROM Ingredients WHERE CurrentStock = 1 AND NonAlcohol = 1")
                         : QStringLiteral("SELECT COUNT(ID) FROM Ingredients WHERE CurrentStock = 1"));
    const int n = rs->eof() ? 0 : int(CLng(rs->field(0)));
    rs->close();
    return n;
}

ComputedDrinkView ComputeDrinkView(int viewCode, const UnreadableDrink& unreadable) {
    const QString flag = ComputedViewFlag(viewCode);
    // Taken before the first read: any change from here on keeps the cache
    // write from marking the view valid.
    const Database::Stamp computedAt = DrinkDataStamp();
    // View 4 takes its candidates from a valid non-alcoholic cache.
    const bool fromNonAlcoholic = viewCode == 4 && IsDrinkListCached("NonAlcoholic");
    const IngredientIds set = ReadIngredientIds(viewCode == 2, viewCode == 4);
    // Views 2 and 4 size the bar by the recipe lines whose ingredient is in
    // stock, of drinks that have a name.
    const bool countStockLines = viewCode == 2 || (viewCode == 4 && !fromNonAlcoholic);
    const RecipeLineCovers covers =
        CoverRecipeLines(set, countStockLines ? (viewCode == 2 ? set : ReadIngredientIds(true, false)) : IngredientIds());

    // The drinks the column marks now, and for view 4 the cached
    // non-alcoholic ones, from their stored answers.
    const IdPositions flagged(CachedDrinkIds(flag));
    const IdPositions nonAlcoholic(fromNonAlcoholic ? CachedDrinkIds(QStringLiteral("NonAlcoholic")) : std::vector<qint32>());
    // The drinks without a name, whose lines the bar leaves out: the first
    // entries of the name index, so the pass below need not read each name.
    const IdPositions nameless(countStockLines ? readIds(QStringLiteral("SELECT ID FROM Drinks WHERE Name IS NULL"))
                                               : std::vector<qint32>());
    const bool anyNameless = !nameless.empty();

    // One pass over every drink's ID and name, which the name index holds
    // without the table: the candidates, the bar's size, and which rows of
    // the stored answer the view changes.
    ComputedDrinkView view;
    view.computedAt = computedAt;
    {
        RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT ID, Name FROM Drinks"));
        for (; !rs->eof(); rs->moveNext()) {
            // The name is read only for the drinks listed.
            qint32 id = 0;
            try {
                id = wholeNumber(*rs);
            } catch (const RuntimeError& e) {
                unreadable(rs->field(0), QStringLiteral("its ID cannot be read"), e);
                continue;
            }
            const std::optional<LineCover> cover = covers.find(id);
            const bool candidate = fromNonAlcoholic ? nonAlcoholic.contains(id) : cover && cover->any;
            if (viewCode == 3 || (fromNonAlcoholic && candidate))
                ++view.expected;  // every drink, or every cached non-alcoholic one
            else if (!fromNonAlcoholic && cover && !(anyNameless && nameless.contains(id)))
                view.expected += cover->counted;
            const bool isListed = candidate && cover && cover->all;
            if (candidate) ++view.candidates;
            if (isListed) view.listed.push_back({id, rs->field(1)});
            const bool isFlagged = flagged.contains(id);
            if (isListed && !isFlagged) view.mark.append(id);
            if (!isListed && isFlagged) view.unmark.append(id);
        }
        rs->close();
    }
    std::sort(view.listed.begin(), view.listed.end(),
              [](const ComputedDrinkView::Listed& a, const ComputedDrinkView::Listed& b) { return a.id < b.id; });
    // In ID order, each batch of the write touches neighbouring pages.
    std::sort(view.mark.begin(), view.mark.end());
    std::sort(view.unmark.begin(), view.unmark.end());
    return view;
}
