#include "DrinkNameOrder.h"

#include "DBLib.h"
#include "RuntimeError.h"

namespace {
// The counter lives in the connection's temporary database: the file is not
// written and a read-only file is counted alike. A rolled-back change rolls
// its count back with it.
const QString kCounting = QStringLiteral(
    "CREATE TEMP TABLE IF NOT EXISTS DrinkNameChanges (n INTEGER NOT NULL);"
    "INSERT INTO temp.DrinkNameChanges SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM temp.DrinkNameChanges);"
    "CREATE TEMP TRIGGER IF NOT EXISTS DrinkNameAdded AFTER INSERT ON Drinks "
    "BEGIN UPDATE DrinkNameChanges SET n = n + 1; END;"
    "CREATE TEMP TRIGGER IF NOT EXISTS DrinkNameChanged AFTER UPDATE OF Name ON Drinks "
    "BEGIN UPDATE DrinkNameChanges SET n = n + 1; END;"
    "CREATE TEMP TRIGGER IF NOT EXISTS DrinkNameDeleted AFTER DELETE ON Drinks "
    "BEGIN UPDATE DrinkNameChanges SET n = n + 1; END;");

qint64 first(Database& db, const QString& sql) {
    RecordsetPtr rs = db.query(sql);
    return rs->eof() ? -1 : rs->integer(0).value_or(-1);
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

const QStringList* DrinkNameOrder::keptAt(const std::optional<Version>& now) const {
    if (!now || !kept_ || !(*now == *kept_)) return nullptr;
    // The connection the names were read through is still the one open.
    const std::shared_ptr<Database> db = keptDb_.lock();
    return db && db.get() == now->db ? &names_ : nullptr;
}

void DrinkNameOrder::keep(const std::optional<Version>& at, QStringList names) {
    kept_ = at;
    keptDb_ = at ? std::weak_ptr<Database>(DrinkDatabase) : std::weak_ptr<Database>();
    names_ = at ? std::move(names) : QStringList();
}
