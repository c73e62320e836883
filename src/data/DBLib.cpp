/*
 * Wraps an encrypted SQLite connection for the program's drink file. Database::open checks the
 * path, opens it with the password, and picks the page size; openWith registers the collation and
 * the row_pair function, then probes the key with a first read. Prepared statements are cached per
 * SQL text and lent out as StatementHandles, which return to the cache when destroyed; Recordset
 * steps one of them forward, and Transaction nests through numbered savepoints. A layout change
 * that fails at open is kept and retried before the next write that starts outside a transaction.
 * The free functions at the end all go through the one shared DrinkDatabase, and throw the
 * remembered open failure while it is unset.
 */
#include "DBLib.h"

#include "Lib.h"
#include "ProgramFolder.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "Schema.h"

#include <sqlite3.h>

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <cstring>
#include <limits>
#include <utility>

// Assigned only after OpenDrinkDatabase has passed every check; while it is null, connection()
// throws the stored cause.
std::shared_ptr<Database> DrinkDatabase;

namespace {
// Caps the number of distinct SQL texts in the idle cache, not the number of statements, since one
// text can hold several idle statements; release() evicts the text acquired longest ago.
constexpr int kMaxCachedStatements = 256;

QString engineMessage(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// Names are compared without regard to case, accented letters included
// ("CRÈME" finds "Crème"), as the program's users expect.
// Registered for UTF-8, the file's encoding, so it replaces the built-in one.
int compareNoCase(void*, int lenA, const void* a, int lenB, const void* b) {
    // The engine passes byte lengths of text that is not zero-terminated, so the lengths must be
    // given. The result is negative, zero or positive, as a collation must return.
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), lenA);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), lenB);
    return sa.compare(sb, Qt::CaseInsensitive);
}
}  // namespace

namespace {
// A function-local static is built on first use. OpenDrinkDatabase sets it on failure and clears
// it on success.
QString& openFailureText() {
    static QString cause;
    return cause;
}

// Every use of a connection that is not there names why it is not.
[[noreturn]] void throwNotOpen() {
    const QString cause = openFailureText();
    throw RuntimeError(Err::ObjectNotSet, cause.isEmpty() ? QStringLiteral("The drink database is not open.")
                                                          : QStringLiteral("The drink database is not open. ") + cause);
}
}  // namespace

// ---- StatementHandle ----

StatementHandle::StatementHandle(StatementHandle&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), sql_(std::move(other.sql_)), stmt_(std::exchange(other.stmt_, nullptr)) {}

// The handle's own statement goes back first, so assigning over a held handle cannot strand it;
// self-assignment is skipped because giveBack would return the very statement being kept.
StatementHandle& StatementHandle::operator=(StatementHandle&& other) noexcept {
    if (this != &other) {
        giveBack();
        db_ = std::exchange(other.db_, nullptr);
        sql_ = std::move(other.sql_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

StatementHandle::~StatementHandle() { giveBack(); }

// Both pointers end null, so a second call, or the destructor after close() or a move, does
// nothing; a moved-from handle has a null db_ and returns nothing.
void StatementHandle::giveBack() noexcept {
    if (stmt_ && db_) db_->release(sql_, stmt_);
    stmt_ = nullptr;
    db_ = nullptr;
}

// ---- Database ----

namespace {
// The cause of a failed open in words a user can act on.
QString openFailure(const QString& path, int code, const QString& engineText, int systemErrno) {
    // Masking to the low byte turns an extended code into its primary one, so each family needs
    // only one case.
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
        return QStringLiteral("Not a valid password, or '%1' is not a drink database.").arg(path);
    case SQLITE_CORRUPT:
        return QStringLiteral("The drink database '%1' is damaged: %2").arg(path, engineText);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("The drink database '%1' is in use by another program: %2").arg(path, engineText);
    // A cannot-open error without a permission errno falls through to the general text below.
    case SQLITE_CANTOPEN:
        if (systemErrno == EACCES || systemErrno == EPERM)
            return QStringLiteral("Permission denied: the drink database '%1' cannot be opened.").arg(path);
        break;
    default:
        break;
    }
    QString text = QStringLiteral("Could not open the drink database '%1': %2").arg(path, engineText);
    // For example, a missing folder yields the engine text followed by the system's own words in
    // parentheses.
    if (systemErrno != 0) text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(systemErrno)));
    return text;
}
}  // namespace

// Plain checks come first so they give clear messages; the engine open and the page-size choice
// come after.
std::shared_ptr<Database> Database::open(const QString& path, const QString& password, bool create, int pageSize) {
    // What the engine would only call "unable to open", said plainly; and a
    // pipe or device would block the first read for ever.
    const QFileInfo info(path);
    // The checks run on any existing path, and also on a missing one when create is false; only a
    // missing path with create set skips them, so the engine can make the file.
    if (!create || info.exists()) {
        if (!info.exists())
            throw RuntimeError(Err::Database, QStringLiteral("The drink database '%1' is missing.").arg(path),
                               SQLITE_CANTOPEN);
        if (!info.isFile())
            throw RuntimeError(Err::Database, QStringLiteral("'%1' is not a file, so it is not a drink database.").arg(path),
                               SQLITE_CANTOPEN);
        if (!info.isReadable())
            throw RuntimeError(Err::Database,
                               QStringLiteral("Permission denied: the drink database '%1' cannot be read.").arg(path),
                               SQLITE_CANTOPEN);
    }
    // An explicit page size is used as given, with no second attempt.
    if (pageSize != 0) return openWith(path, password, create, pageSize);
    // New files take 4 KB encrypted pages: a full scan then decrypts a
    // quarter as many pages as with the engine's default 1 KB. Files written
    // with 1 KB pages still open; a wrong key fails both ways alike.
    const bool existing = info.exists() && info.size() > 0;
    try {
        return openWith(path, password, create, PageSize);
    } catch (const RuntimeError& e) {
        // A page-size mismatch shows as not-a-database, so only that code on an existing file
        // earns a retry. A wrong password raises the same code, so it costs a second open that
        // fails the same way; any other error is rethrown.
        if (!existing || e.primaryEngineCode() != SQLITE_NOTADB) throw;
    }
    // create is false here because the file is known to exist.
    return openWith(path, password, false, LegacyPageSize);
}

namespace {
// A value as the program reads a field.
QVariant valueOf(sqlite3_value* v) {
    // Integers come back as qlonglong and text is decoded from its UTF-8 byte count, so
    // Recordset::field and row_pair read a value alike.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    }
}
}  // namespace

// Database befriends this struct, so the free callback rowPair can reach the private pairScan_
// through the user-data pointer registered in openWith.
struct PairScanAccess {
    static Database::PairScan* of(void* db) { return static_cast<Database*>(db)->pairScan_; }
};

namespace {
void rowPair(sqlite3_context* context, int, sqlite3_value** argv) {
    auto* scan = PairScanAccess::of(sqlite3_user_data(context));
    // A null scan means the SQL ran outside scanPairs, which sets pairScan_ only around its step
    // loop. A stored failure means an earlier row already threw, so each later row stops at once.
    if (!scan || scan->failure) {
        sqlite3_result_error(context, scan ? "the scan was stopped" : "row_pair() is only for the program's own scans", -1);
        return;
    }
    try {
        // Two integers take the path with no QVariant. For example, row_pair(3, 7) calls whole(3,
        // 7), while row_pair(3, NULL) calls other with 3 and an invalid QVariant.
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER)
            (*scan->whole)(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]));
        else
            (*scan->other)(valueOf(argv[0]), valueOf(argv[1]));
    } catch (...) {
        // Nothing may be thrown through the engine.
        scan->failure = std::current_exception();
        // The error makes sqlite3_step stop with a failure code; scanPairs then rethrows the
        // stored exception instead of the engine's text.
        sqlite3_result_error(context, "the scan was stopped", -1);
    }
}
}  // namespace

// Opens one connection with a fixed page size; failures are translated by openFailure.
std::shared_ptr<Database> Database::openWith(const QString& path, const QString& password, bool create, int pageSize) {
    sqlite3* raw = nullptr;
    // Only the interface thread uses a connection: no lock on every call.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The engine can return a handle even when the open fails, so its message, extended code
        // and errno are read before it is closed; closing a null handle is a no-op.
        const QString msg = raw ? engineMessage(raw) : QString::fromUtf8(sqlite3_errstr(rc));
        const int code = raw ? sqlite3_extended_errcode(raw) : rc;
        const int sysErr = raw ? sqlite3_system_errno(raw) : 0;
        sqlite3_close(raw);
        throw RuntimeError(Err::Database, openFailure(path, code, msg, sysErr), code);
    }
    // The Database exists before the function is registered so that db.get() can be its user data.
    // From here on, a throw closes the connection through the destructor.
    std::shared_ptr<Database> db(new Database(raw));
    sqlite3_create_collation_v2(raw, "NOCASE", SQLITE_UTF8, nullptr, compareNoCase, nullptr);
    // Called anywhere but in the program's own scans, it fails.
    sqlite3_create_function_v2(raw, "row_pair", 2, SQLITE_UTF8, db.get(), rowPair, nullptr, nullptr, nullptr);
    const QByteArray key = password.toUtf8();
    // Nothing reads the file until the probe below, so the key and the page size take effect
    // before the first page is decrypted. Neither result is checked; a bad key or size shows up at
    // the probe.
    sqlite3_key(raw, key.constData(), int(key.size()));
    const QByteArray pagePragma = "PRAGMA cipher_page_size=" + QByteArray::number(pageSize);
    sqlite3_exec(raw, pagePragma.constData(), nullptr, nullptr, nullptr);
    // Waits up to 2000 ms for another program's lock before a statement fails with busy.
    sqlite3_busy_timeout(raw, 2000);
    // 8 MB of page cache: one that holds a whole large file spares decrypting
    // pages again on each full scan, but costs its size in memory for the run.
    sqlite3_exec(raw, "PRAGMA cache_size=-8192", nullptr, nullptr, nullptr);
    // The key is only checked when the file is first read.
    sqlite3_stmt* probe = nullptr;
    int prc = sqlite3_prepare_v2(raw, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
    if (prc == SQLITE_OK) prc = sqlite3_step(probe);
    sqlite3_finalize(probe);
    // This fails either when prepare failed or when the step did; in both cases the cause is read
    // from the connection's last error.
    if (prc != SQLITE_ROW) {
        const int code = sqlite3_extended_errcode(raw);
        throw RuntimeError(Err::Database, openFailure(path, code, engineMessage(raw), sqlite3_system_errno(raw)), code);
    }
    return db;
}

// Each connection takes the next value of a counter of all connections made, so Stamps from
// different connections never compare equal.
Database::Database(sqlite3* db) : db_(db) {
    static quint64 opened = 0;
    serial_ = ++opened;
}

// Idle statements are finalized first; sqlite3_close_v2 leaves the close pending while any
// statement is still unfinalized.
Database::~Database() {
    for (auto& list : idle_)
        for (sqlite3_stmt* s : list) sqlite3_finalize(s);
    sqlite3_close_v2(db_);
}

void Database::scanPairs(const QString& sql, const WholePair& whole, const OtherPair& other) {
    // pairScan_ is a single slot, so a second scan started from inside a callback is refused.
    if (pairScan_) throw RuntimeError(Err::Database, QStringLiteral("A scan cannot run inside another."));
    StatementHandle stmt = acquire(sql);
    // The read-only check runs before any row is scanned.
    if (sqlite3_stmt_readonly(stmt.get()) == 0)
        throw RuntimeError(Err::Database, QStringLiteral("A query cannot change the database: ") + sql);
    // The scan record lives in this frame, and pairScan_ points to it only while the loop runs.
    PairScan scan{&whole, &other, nullptr};
    pairScan_ = &scan;
    int rc;
    // Each row is discarded; all the work happens in rowPair as the engine evaluates row_pair.
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    // Cleared before any throw, so no later statement can reach this dead frame.
    pairScan_ = nullptr;
    // An exception from a callback takes precedence over the engine's generic stopped-scan error.
    if (scan.failure) std::rethrow_exception(scan.failure);
    if (rc != SQLITE_DONE) fail();
}

void Database::fail() const { throw RuntimeError(Err::Database, engineMessage(db_), sqlite3_extended_errcode(db_)); }

StatementHandle Database::acquire(const QString& sql) {
    // Every acquire takes a new stamp, cached or not; release compares these stamps to pick which
    // text to evict.
    lastUse_[sql] = ++useCount_;
    auto it = idle_.find(sql);
    // An idle statement is lent out alone. When every statement for a text is on loan, a fresh one
    // is prepared, so two open recordsets on the same SQL never share a statement.
    if (it != idle_.end() && !it->isEmpty()) return StatementHandle(this, sql, it->takeLast());
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail();
    }
    // Text holding only whitespace or comments prepares successfully but yields no statement.
    if (!stmt) throw RuntimeError(Err::Database, QStringLiteral("The statement is empty."));
    // One statement a call: anything after it would be silently dropped.
    if (tail && !QByteArray(tail).trimmed().isEmpty() && QByteArray(tail).trimmed() != ";") {
        sqlite3_finalize(stmt);
        throw RuntimeError(Err::Database, QStringLiteral("Characters found after end of SQL statement."));
    }
    return StatementHandle(this, sql, stmt);
}

// The reset and cleared bindings let the next borrower start at the first row with no stale
// parameters. It is noexcept because destructors call it.
void Database::release(const QString& sql, sqlite3_stmt* stmt) noexcept {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    try {
        // Eviction happens only when a new text would add a key past the cap; a text already
        // cached just grows its list.
        if (idle_.size() >= kMaxCachedStatements && !idle_.contains(sql)) {
            // Make room by dropping the statement used longest ago.
            auto oldest = idle_.end();
            quint64 oldestUse = std::numeric_limits<quint64>::max();
            for (auto it = idle_.begin(); it != idle_.end(); ++it) {
                // A text with no recorded use reads as 0, so it is chosen first.
                const quint64 use = lastUse_.value(it.key());
                if (use < oldestUse) {
                    oldestUse = use;
                    oldest = it;
                }
            }
            if (oldest != idle_.end()) {
                for (sqlite3_stmt* s : *oldest) sqlite3_finalize(s);
                lastUse_.remove(oldest.key());
                idle_.erase(oldest);
            }
        }
        // If the hash cannot grow, the handler below finalizes the statement.
        idle_[sql].append(stmt);
    } catch (...) {
        sqlite3_finalize(stmt);  // no room to keep it: it is simply not reused
    }
}

// Counts how many of the six names exist as tables; for example, five found gives 5, which is not
// 6, so the result is false.
bool Database::hasDrinkTables() {
    const QStringList tables = {"Drinks", "DrinkInfo", "Ingredients", "GlassTypes", "Tips", "Settings"};
    RecordsetPtr rs = query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN (?, ?, ?, ?, ?, ?)"),
                            QVariantList(tables.begin(), tables.end()));
    return rs->field(0).toLongLong() == tables.size();
}

// The parameter count must match exactly, and the engine numbers parameters from 1.
void Database::bind(sqlite3_stmt* stmt, const QVariantList& params) const {
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        throw RuntimeError(Err::Database, QStringLiteral("Expected %1 parameters, got %2.").arg(expected).arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else {
            // Listed integer kinds are widened to 64 bits. Any other kind is bound as its
            // toString() text, copied by the engine (SQLITE_TRANSIENT) because t dies at the end
            // of the case.
            switch (v.typeId()) {
            case QMetaType::Bool: rc = sqlite3_bind_int(stmt, i + 1, v.toBool() ? 1 : 0); break;
            case QMetaType::Int:
            case QMetaType::Short:
            case QMetaType::LongLong:
            case QMetaType::UInt: rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong()); break;
            case QMetaType::Double: rc = sqlite3_bind_double(stmt, i + 1, v.toDouble()); break;
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK) fail();
    }
}

void Database::execute(const QString& sql, const QVariantList& params) {
    StatementHandle stmt = acquire(sql);
    // Only a write that starts outside a transaction runs the deferred upgrade; inside one,
    // begin() already ran it when the outermost savepoint opened.
    if (depth_ == 0 && sqlite3_stmt_readonly(stmt.get()) == 0) beforeWrite();
    bind(stmt.get(), params);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc == SQLITE_DONE) return;
    // A line's ingredient beyond 16 bits in a file not yet widened.
    if (sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_CHECK && upgrade_ && engineMessage(db_).contains("DrinkInfo"))
        throw RuntimeError(Err::Database,
                           QStringLiteral("The drink database has not been updated to the current layout, so it cannot "
                                          "store this (%1). The update could not be made: %2")
                               .arg(engineMessage(db_), upgradeFailure_),
                           sqlite3_extended_errcode(db_));
    fail();
}

// The three parts are this connection's serial, its own change count, and data_version, which
// moves when another connection commits.
Database::Stamp Database::stamp() {
    Stamp s;
    s.connection = serial_;
    s.changes = sqlite3_total_changes(db_);
    RecordsetPtr rs = query(QStringLiteral("PRAGMA data_version"));
    s.data = rs->eof() ? -1 : rs->integer(0).value_or(-1);
    return s;
}

void Database::deferUpgrade(std::function<void(Database&)> upgrade, const QString& why) {
    upgrade_ = std::move(upgrade);
    // Clearing the upgrade also clears the reason, so pendingUpgrade() reads empty.
    upgradeFailure_ = upgrade_ ? why : QString();
}

void Database::beforeWrite() {
    // It skips when nothing is pending, or when the upgrade is already running (its own begin()
    // and writes would otherwise re-enter here), or when the file cannot be written.
    if (!upgrade_ || upgrading_ || readOnly()) return;
    upgrading_ = true;
    try {
        begin();
        try {
            upgrade_(*this);
            commit();
        } catch (...) {
            rollback();
            throw;
        }
        // Cleared only after a commit succeeds, so a failed attempt is tried again before the next
        // write.
        upgrade_ = nullptr;
        upgradeFailure_.clear();
    } catch (const RuntimeError& e) {
        // A RuntimeError is recorded rather than thrown, so the caller's write still goes ahead on
        // the old layout.
        upgradeFailure_ = e.description();
    }
    upgrading_ = false;
}

RecordsetPtr Database::query(const QString& sql, const QVariantList& params) {
    StatementHandle stmt = acquire(sql);
    if (sqlite3_stmt_readonly(stmt.get()) == 0)
        throw RuntimeError(Err::Database, QStringLiteral("A query cannot change the database: ") + sql);
    bind(stmt.get(), params);
    // shared_from_this keeps the connection alive as long as the result set; every Database is
    // made inside a shared_ptr by openWith.
    return std::make_unique<Recordset>(shared_from_this(), std::move(stmt));
}

void Database::executeScript(const QString& sql) {
    char* err = nullptr;
    // sqlite3_exec runs each statement in turn and stops at the first error; its message buffer is
    // freed after it is copied.
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw RuntimeError(Err::Database, msg, sqlite3_extended_errcode(db_));
    }
}

void Database::begin() {
    if (depth_ == 0) beforeWrite();
    // Savepoints are named by depth, sp0 outermost; opening sp0 outside a transaction starts one.
    executeScript(QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    ++depth_;
}

// The depth changes only when the statement worked. An outermost commit that
// fails (the file locked by another program) rolls the whole transaction
// back and reports it, so later statements never run inside a dead one.
void Database::commit() {
    if (depth_ == 0) return;
    try {
        // Releasing sp0 commits the whole transaction, while releasing an inner savepoint only
        // folds it into its parent.
        executeScript(QStringLiteral("RELEASE sp%1").arg(depth_ - 1));
        --depth_;
    } catch (...) {
        // A failed inner release leaves the depth as it was for the caller's rollback.
        if (depth_ == 1) {
            depth_ = 0;
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

void Database::rollback() {
    if (depth_ == 0) return;
    try {
        // ROLLBACK TO undoes the work but keeps the savepoint, so RELEASE drops it; for example,
        // at depth 2 this runs "ROLLBACK TO sp1; RELEASE sp1" and the depth becomes 1.
        executeScript(QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(depth_ - 1));
        --depth_;
    } catch (...) {
        // Any failure here abandons the whole transaction, not just the inner level.
        depth_ = 0;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// ---- Transaction ----

Transaction::Transaction(std::shared_ptr<Database> db) : db_(std::move(db)) {
    // A missing connection throws with the stored cause of the failed open.
    if (!db_) throwNotOpen();
    db_->begin();
}

Transaction::~Transaction() {
    // Errors are swallowed because this is a destructor.
    if (!done_) {
        try {
            db_->rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    db_->commit();
    // done_ is set only after a commit succeeds. If an inner commit throws, the destructor rolls
    // back that savepoint; after a failed outermost commit the depth is already 0, so the rollback
    // does nothing.
    done_ = true;
}

// ---- Recordset ----

Recordset::Recordset(std::shared_ptr<Database> db, StatementHandle stmt) : db_(std::move(db)), stmt_(std::move(stmt)) {
    // The column count is read once and kept, and the first step positions the set on its first
    // row.
    columns_ = sqlite3_column_count(stmt_.get());
    step();
    row_ = 0;
}

Recordset::~Recordset() = default;

void Recordset::close() {
    stmt_.giveBack();
    eof_ = true;
}

// On error the statement is handed back and eof_ set before the throw, so later reads raise
// NoCurrentRecord.
void Recordset::step() {
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) {
        eof_ = false;
    } else if (rc == SQLITE_DONE) {
        eof_ = true;
    } else {
        sqlite3* owner = sqlite3_db_handle(stmt_.get());
        // The error is captured before close() resets the statement through release().
        const RuntimeError error(Err::Database, engineMessage(owner), sqlite3_extended_errcode(owner));
        close();
        throw error;
    }
}

void Recordset::moveNext() {
    // Past the last row, or after close(), there is no current row to leave.
    if (eof_ || !stmt_.get()) throw RuntimeError(Err::NoCurrentRecord);
    ++row_;
    step();
}

// Returns 0 once the set is closed.
int Recordset::fieldCount() const { return stmt_.get() ? sqlite3_column_count(stmt_.get()) : 0; }

QString Recordset::fieldName(int index) const {
    return stmt_.get() ? QString::fromUtf8(sqlite3_column_name(stmt_.get(), index)) : QString();
}

int Recordset::columnType(int index) const {
    if (eof_ || !stmt_.get()) throw RuntimeError(Err::NoCurrentRecord);
    // The index is checked against the cached count; the engine is not asked per value.
    if (index < 0 || index >= columns_) throw RuntimeError(Err::ItemNotFound);
    return sqlite3_column_type(stmt_.get(), index);
}

bool Recordset::isNull(int index) const { return columnType(index) == SQLITE_NULL; }

std::optional<qint64> Recordset::integer(int index) const {
    if (columnType(index) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_int64(stmt_.get(), index);
}

// For example, with count 3 and the row (5, 'x', NULL), values becomes {5, 0, 0} and the result is
// 0b001, which is 1.
quint32 Recordset::integers(qint64* values, int count) const {
    if (eof_ || !stmt_.get()) throw RuntimeError(Err::NoCurrentRecord);
    // The limit of 32 is the width of the returned bit mask.
    if (count < 0 || count > columns_ || count > 32) throw RuntimeError(Err::ItemNotFound);
    sqlite3_stmt* st = stmt_.get();
    quint32 integers = 0;
    for (int i = 0; i < count; ++i) {
        // One look-up of the column a value, where asking its type and then
        // its integer would make two; only this thread uses the connection.
        sqlite3_value* v = sqlite3_column_value(st, i);
        const bool integer = sqlite3_value_type(v) == SQLITE_INTEGER;
        values[i] = integer ? sqlite3_value_int64(v) : 0;
        integers |= quint32(integer) << i;
    }
    return integers;
}

QVariant Recordset::field(int index) const {
    // Called only for its throws; its result is not used.
    columnType(index);  // checks the row and the index
    return valueOf(sqlite3_column_value(stmt_.get(), index));
}

QVariant Recordset::field(const QString& name) const {
    const int n = fieldCount();
    // A linear scan in which the first column matching without regard to case wins.
    for (int i = 0; i < n; ++i)
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0) return field(i);
    throw RuntimeError(Err::ItemNotFound);
}

// ---- EditableRecordset ----

EditableRecordset::EditableRecordset(std::shared_ptr<Database> db, QString table)
    : db_(std::move(db)), table_(std::move(table)) {
    // The table must exist, as opening it would require.
    db_->query("SELECT * FROM " + table_ + " LIMIT 0");
}

void EditableRecordset::AddNew() {
    names_.clear();
    values_.clear();
    // Any field set but not yet added is discarded.
    adding_ = true;
}

void EditableRecordset::setField(const QString& name, const QVariant& value) {
    if (!adding_) throw RuntimeError(Err::UpdateWithoutAddNew);
    QVariant stored = value;
    if (!value.isNull()) {
        // The value is converted by the column's declared kind; a column of unknown kind is
        // refused before anything is stored.
        switch (columnType(table_, name)) {
        case ColumnType::Int16: stored = QVariant(qlonglong(CInt(value))); break;
        case ColumnType::Int32: stored = QVariant(qlonglong(CLng(value))); break;
        case ColumnType::Boolean: stored = QVariant(CBool(value)); break;
        case ColumnType::Text: stored = QVariant(value.toString()); break;
        case ColumnType::Unknown:
            throw RuntimeError(Err::ItemNotFound);
        }
    }
    // Setting the same name twice keeps the later value in its first position.
    const int at = names_.indexOf(name, 0);
    if (at >= 0) {
        values_[at] = stored;
    } else {
        names_.append(name);
        values_.append(stored);
    }
}

void EditableRecordset::Update() {
    if (!adding_) throw RuntimeError(Err::UpdateWithoutAddNew);
    // adding_ is cleared before the insert, so a failed insert needs a new AddNew.
    adding_ = false;
    QString sql;
    if (names_.isEmpty()) {
        sql = "INSERT INTO " + table_ + " DEFAULT VALUES";
    } else {
        QStringList marks;
        for (int i = 0; i < names_.size(); ++i) marks << "?";
        // For example, with fields A and B the statement is "INSERT INTO T (A,B) VALUES (?,?)";
        // names are spliced into the text and the values are bound.
        sql = "INSERT INTO " + table_ + " (" + names_.join(',') + ") VALUES (" + marks.join(',') + ")";
    }
    db_->execute(sql, values_);
}

// ---- The program's connection ----

QString DrinkDatabasePath() { return ProgramFile(QStringLiteral("Pourwise.dat")); }

// Opening and connecting are the same step.
void ConnectDatabase() { OpenDrinkDatabase(); }

void OpenDrinkDatabase() {
    const QString path = DrinkDatabasePath();
    try {
        std::shared_ptr<Database> db = Database::open(path, ProgramSettings::databasePassword());
        // An empty file opens as an empty database: it is still no drink database.
        if (!db->hasDrinkTables())
            throw RuntimeError(Err::Database,
                               QFileInfo(path).size() == 0
                                   ? QStringLiteral("The drink database '%1' is empty.").arg(path)
                                   : QStringLiteral("'%1' is not a drink database: its tables are missing.").arg(path),
                               SQLITE_NOTADB);
        // A file that cannot take them now (read-only, held by another
        // program, a full disk) still opens; they are tried again before the
        // first write, which needs the wider recipe lines.
        try {
            // The indexes are made in their own transaction, so a failure leaves none half-made
            // before it is deferred.
            Transaction tx(db);
            CreateListIndexes(*db);
            tx.commit();
        } catch (const RuntimeError& e) {
            db->deferUpgrade(CreateListIndexes, e.description());
        }
        // Assigned only once every check has passed.
        DrinkDatabase = std::move(db);
        openFailureText().clear();
    } catch (const RuntimeError& e) {
        // The cause is stored before it is rethrown, so every later use of the missing connection
        // reports it.
        openFailureText() = e.description();
        throw;
    }
}

QString DrinkDatabaseOpenFailure() { return openFailureText(); }

bool Database::readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

bool DrinkDatabaseReadOnly() {
    // With no connection open, the answer is false.
    if (!DrinkDatabase) return false;
    if (DrinkDatabase->readOnly()) return true;
    // Each change writes a journal beside the file first. Asked with the
    // rights the program writes with, not those of its user.
    const QByteArray folder = QFileInfo(DrinkDatabasePath()).absolutePath().toLocal8Bit();
    // AT_EACCESS checks the effective IDs; a nonzero result means the folder cannot be written.
    return faccessat(AT_FDCWD, folder.constData(), W_OK, AT_EACCESS) != 0;
}

// A copy of the pointer keeps the connection alive for the whole call.
static std::shared_ptr<Database> connection() {
    if (!DrinkDatabase) throwNotOpen();
    return DrinkDatabase;
}

Database::Stamp DrinkDataStamp() { return connection()->stamp(); }

RecordsetPtr OpenReadOnlyRecordset(const QString& SQL, const QVariantList& params) { return connection()->query(SQL, params); }

void ExecuteSQL(const QString& SQL, const QVariantList& params) { connection()->execute(SQL, params); }

void ScanPairs(const QString& SQL, const Database::WholePair& whole, const Database::OtherPair& other) {
    connection()->scanPairs(SQL, whole, other);
}

EditableRecordsetPtr OpenEditableRecordset(const QString& TableName) {
    // The constructor runs a LIMIT 0 query, so a missing table fails here, not at Update.
    return std::make_unique<EditableRecordset>(connection(), TableName);
}
