#include "DrinkNameOrder.h"

#include "DBLib.h"
#include "Lib.h"
#include "RuntimeError.h"

#include <algorithm>

namespace {
// More changes than this since the names were kept: reading them all again
// costs less than patching each in.
constexpr qint64 kLogged = 1000;

// The counter and the log live in the connection's temporary database: the
// file is not written and a read-only file is counted alike. A rolled-back
// change rolls its count and its log back with it. Each change logs the name
// it takes away and the one it adds, under its count, while the log has room.
const QString kCounting = QStringLiteral(
    "CREATE TEMP TABLE IF NOT EXISTS DrinkNameChanges (n INTEGER NOT NULL);"
    "INSERT INTO temp.DrinkNameChanges SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM temp.DrinkNameChanges);"
    "CREATE TEMP TABLE IF NOT EXISTS DrinkNameLog (n INTEGER NOT NULL, removes INTEGER, removed, adds INTEGER, added);"
    "CREATE TEMP TRIGGER IF NOT EXISTS DrinkNameAdded AFTER INSERT ON Drinks "
    "BEGIN UPDATE DrinkNameChanges SET n = n + 1; "
    "INSERT INTO DrinkNameLog SELECT n, 0, NULL, 1, NEW.Name FROM DrinkNameChanges "
    "WHERE coalesce((SELECT max(rowid) FROM DrinkNameLog), 0) < %1; END;"
    "CREATE TEMP TRIGGER IF NOT EXISTS DrinkNameChanged AFTER UPDATE OF Name ON Drinks "
    "BEGIN UPDATE DrinkNameChanges SET n = n + 1; "
    "INSERT INTO DrinkNameLog SELECT n, 1, OLD.Name, 1, NEW.Name FROM DrinkNameChanges "
    "WHERE coalesce((SELECT max(rowid) FROM DrinkNameLog), 0) < %1; END;"
    "CREATE TEMP TRIGGER IF NOT EXISTS DrinkNameDeleted AFTER DELETE ON Drinks "
    "BEGIN UPDATE DrinkNameChanges SET n = n + 1; "
    "INSERT INTO DrinkNameLog SELECT n, 1, OLD.Name, 0, NULL FROM DrinkNameChanges "
    "WHERE coalesce((SELECT max(rowid) FROM DrinkNameLog), 0) < %1; END;").arg(kLogged);

qint64 first(Database& db, const QString& sql) {
    RecordsetPtr rs = db.query(sql);
    return rs->eof() ? -1 : rs->integer(0).value_or(-1);
}

// A logged name as Show All would list it; nullopt for a missing name or
// one that is not text, which a full read lists (or names) as it should.
std::optional<QString> listedName(const QVariant& stored) {
    if (stored.isNull() || stored.typeId() != QMetaType::QString) return std::nullopt;
    try {
        return DecodeText(stored);
    } catch (const RuntimeError&) {
        return std::nullopt;  // a full read names it
    }
}
}  // namespace

std::optional<DrinkNameOrder::Version> DrinkNameOrder::version() {
    const std::shared_ptr<Database> db = DrinkDatabase;
    if (!db) return std::nullopt;
    try {
        Version v;
        v.db = db.get();
        // A table made again (by any connection) loses its triggers: they are
        // made again whenever the schema moved.
        v.schema = first(*db, QStringLiteral("PRAGMA schema_version"));
        if (counted_.lock() != db || countedSchema_ != v.schema) {
            db->executeScript(kCounting);
            counted_ = db;
            countedSchema_ = v.schema;
        }
        v.data = first(*db, QStringLiteral("PRAGMA data_version"));
        v.changes = first(*db, QStringLiteral("SELECT n FROM temp.DrinkNameChanges"));
        return v;
    } catch (const RuntimeError&) {
        counted_.reset();
        return std::nullopt;
    }
}

const QStringList* DrinkNameOrder::namesAt(const std::optional<Version>& now, qsizetype* logRows) {
    qsizetype read = 0;
    if (logRows) *logRows = 0;
    if (!now || !kept_) return nullptr;
    // The connection the names were read through is still the one open.
    const std::shared_ptr<Database> db = keptDb_.lock();
    if (!db || db.get() != now->db) return nullptr;
    if (*now == *kept_) return &names_;
    const bool patched = patch(*now, read);
    if (logRows) *logRows = read;
    return patched ? &names_ : nullptr;
}

// Only changes through this connection can be patched in: the file's data
// and schema must be as they were.
bool DrinkNameOrder::patch(const Version& now, qsizetype& logRows) {
    if (now.data != kept_->data || now.schema != kept_->schema || now.changes <= kept_->changes ||
        now.changes - kept_->changes > kLogged)
        return false;
    QStringList names = names_;
    try {
        RecordsetPtr rs = DrinkDatabase->query(
            QStringLiteral("SELECT n, removes, removed, adds, added FROM temp.DrinkNameLog WHERE n > ? AND n <= ? ORDER BY rowid"),
            {kept_->changes, now.changes});
        qint64 expected = kept_->changes + 1;
        for (; !rs->eof(); rs->moveNext(), ++expected) {
            ++logRows;
            if (rs->integer(0) != expected) return false;  // a change the log had no room for
            if (rs->integer(1).value_or(0) != 0) {
                const std::optional<QString> name = listedName(rs->field(2));
                if (!name) return false;
                const auto at = std::lower_bound(names.begin(), names.end(), *name, less_);
                if (at == names.end() || *at != *name) return false;
                names.erase(at);
            }
            if (rs->integer(3).value_or(0) != 0) {
                const std::optional<QString> name = listedName(rs->field(4));
                if (!name) return false;
                names.insert(std::upper_bound(names.begin(), names.end(), *name, less_), *name);
            }
        }
        if (expected != now.changes + 1) return false;
    } catch (const RuntimeError&) {
        return false;
    }
    names_ = std::move(names);
    kept_ = now;
    return true;
}

void DrinkNameOrder::keep(const std::optional<Version>& at, QStringList names) {
    kept_ = at;
    keptDb_ = at ? std::weak_ptr<Database>(DrinkDatabase) : std::weak_ptr<Database>();
    names_ = at ? std::move(names) : QStringList();
    // What the log held is behind these names now: room for the next changes.
    if (at)
        try {
            DrinkDatabase->executeScript(QStringLiteral("DELETE FROM temp.DrinkNameLog WHERE n <= %1").arg(at->changes));
        } catch (const RuntimeError&) {
        }
}
