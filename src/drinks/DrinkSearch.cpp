/*
 * Runs the Find window's reads through read-only recordsets and hands each row to a callback. The
 * directions search decodes and upper-cases stored text through lookup tables built once per
 * process, reusing one StoredText's buffers across all rows. The two ingredient reads share one
 * FROM and WHERE clause bound to the ingredient ID.
 */
#include "DrinkSearch.h"

#include "CodePage.h"
#include "DBLib.h"
#include "Lib.h"
#include "RuntimeError.h"

#include <array>
#include <string>

namespace {
constexpr qsizetype kMaxTextLength = 32767;

// Stored (encoded) text read through tables built once, into buffers kept
// between rows, instead of decoding and upper-casing new strings per drink:
// each stored unit's decoded character, and that character upper-cased.
class StoredText {
public:
    // DecodeText(stored).toUpper() contains `part` (an empty text never does).
    bool contains(const QString& stored, const QString& part) {
        // Without this, an empty part would be found in an empty text.
        if (stored.isEmpty()) return false;
        check(stored);
        const Table& t = table();
        upper_.clear();
        for (QChar c : stored) {
            // Each stored unit maps to its code page byte, then to that byte's upper-cased form;
            // the second slot is nonzero only when upper-casing gives two characters (ß gives
            // "SS"), so the buffer can be longer than the stored text.
            const auto& upper = t.upper[t.decoded[c.unicode()]];
            upper_.push_back(upper[0]);
            if (upper[1]) upper_.push_back(upper[1]);
        }
        return QStringView(upper_.data(), qsizetype(upper_.size())).contains(part);
    }
    // DecodeText(stored), valid until the next call.
    QStringView decode(const QString& stored) {
        check(stored);
        const Table& t = table();
        decoded_.clear();
        // The returned view points into decoded_, so the next decode on this object overwrites it.
        for (QChar c : stored) decoded_.push_back(t.character[t.decoded[c.unicode()]]);
        return QStringView(decoded_.data(), qsizetype(decoded_.size()));
    }

private:
    struct Table {
        std::array<unsigned char, 65536> decoded;        // stored unit -> decoded code page byte
        std::array<char16_t, 256> character;             // byte -> its character
        std::array<std::array<char16_t, 2>, 256> upper;  // byte -> its character upper-cased (ß is two)
    };
    static void check(const QString& stored) {
        if (stored.size() > kMaxTextLength) throw RuntimeError(Err::Overflow);  // as DecodeText would
    }
    static const Table& table() {
        // The table is built on the first call only; C++ runs this initializer once even when
        // several threads reach it.
        static const Table t = [] {
            Table t{};
            for (int u = 0; u < 65536; ++u) {
                // Every 16-bit unit is decoded alone and mapped back to its code page byte, so
                // decoding a row later costs one lookup per unit.
                const QString decoded = DecodeText(QString(QChar(char16_t(u))));
                t.decoded[size_t(u)] = static_cast<unsigned char>(CodePage::ansiCode(decoded.at(0)));
            }
            for (int b = 0; b < 256; ++b) {
                t.character[size_t(b)] = CodePage::ansiChar(b).unicode();
                const QString upper = QString(CodePage::ansiChar(b)).toUpper();
                // A zero in the second slot marks a one-character upper case.
                t.upper[size_t(b)] = {upper.at(0).unicode(), upper.size() > 1 ? upper.at(1).unicode() : char16_t(0)};
            }
            return t;
        }();
        return t;
    }
    std::u16string upper_, decoded_;
};

const QString kByIngredient = QStringLiteral(
    " FROM Drinks INNER JOIN DrinkInfo ON Drinks.ID = DrinkInfo.DrinkID WHERE (((DrinkInfo.IngID)=?))");
}  // namespace

QStringList ReadIngredientNames() {
    QStringList names;
    // There is no ORDER BY, and the names are returned undecoded.
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT Ingredient from Ingredients"));
    for (; !rs->eof(); rs->moveNext()) names.append(rs->field(0).toString());
    rs->close();
    return names;
}

void SearchDirections(const QString& upperPart, const DirectionsRow& row) {
    StoredText text;
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT Description, Name FROM Drinks"));
    for (; !rs->eof(); rs->moveNext()) {
        // Only the stored side is upper-cased here, so the caller must pass upperPart already
        // upper-cased.
        if (text.contains(rs->field(0).toString(), upperPart)) {
            const QVariant name = rs->field(1);
            // A null name gives an empty view; a decoded one lives in the StoredText buffer only
            // until the next decode.
            const QStringView decoded = name.isNull() ? QStringView() : text.decode(name.toString());
            row(&decoded);
        } else {
            row(nullptr);
        }
    }
    rs->close();
}

double CountDrinkLinesWithIngredient(qint32 ingredientId) {
    // The join gives one row per recipe line, so a drink using the ingredient on two lines counts
    // twice; COUNT of the name skips lines whose drink has no name.
    RecordsetPtr count = OpenReadOnlyRecordset("SELECT COUNT(Drinks.Name)" + kByIngredient, {ingredientId});
    const double n = CDbl(count->field(0));
    count->close();
    return n;
}

void SearchIngredient(qint32 ingredientId, const std::function<void(const QString& name)>& row) {
    // DISTINCT applies to the name, so two drinks with the same name are listed once.
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT DISTINCT Drinks.Name" + kByIngredient, {ingredientId});
    for (; !rs->eof(); rs->moveNext()) row(DecodeText(rs->field(0)));
    rs->close();
}
