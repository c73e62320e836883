#include "DBLib.h"

#include "Lib.h"
#include "ProgramFolder.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "Schema.h"

#include <sqlite3.h>

#include <limits>

std::shared_ptr<Database> DrinkDatabase;

namespace {
constexpr int kMaxCachedStatements = 256;

QString engineMessage(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// Names are compared without regard to case, accented letters included
// ("CRÈME" finds "Crème"), as the program's users expect.
// Registered for UTF-8, the file's encoding, so it replaces the built-in one.
int compareNoCase(void*, int lenA, const void* a, int lenB, const void* b) {
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), lenA);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), lenB);
    return sa.compare(sb, Qt::CaseInsensitive);
}
}  // namespace

// ---- Database ----

std::shared_ptr<Database> Database::open(const QString& path, const QString& password, bool create) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = raw ? engineMessage(raw) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(raw);
        throw RuntimeError(Err::Database, QStringLiteral("Could not open the drink database '%1': %2").arg(path, msg));
    }
    std::shared_ptr<Database> db(new Database(raw));
    sqlite3_create_collation_v2(raw, "NOCASE", SQLITE_UTF8, nullptr, compareNoCase, nullptr);
    const QByteArray key = password.toUtf8();
    sqlite3_key(raw, key.constData(), int(key.size()));
    sqlite3_busy_timeout(raw, 2000);
    // A page cache that holds a large drink list, so scans do not decrypt
    // every page again.
    sqlite3_exec(raw, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    // The key is only checked when the file is first read.
    sqlite3_stmt* probe = nullptr;
    int prc = sqlite3_prepare_v2(raw, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
    if (prc == SQLITE_OK) prc = sqlite3_step(probe);
    sqlite3_finalize(probe);
    if (prc != SQLITE_ROW) {
        const QString msg = engineMessage(raw);
        throw RuntimeError(Err::Database,
                           prc == SQLITE_NOTADB
                               ? QStringLiteral("Not a valid password, or '%1' is not a drink database.").arg(path)
                               : QStringLiteral("Could not open the drink database '%1': %2").arg(path, msg));
    }
    return db;
}

Database::~Database() {
    for (auto& list : idle_)
        for (sqlite3_stmt* s : list) sqlite3_finalize(s);
    sqlite3_close_v2(db_);
}

void Database::fail(int rc) const {
    Q_UNUSED(rc);
    throw RuntimeError(Err::Database, engineMessage(db_));
}

sqlite3_stmt* Database::acquire(const QString& sql) {
    lastUse_[sql] = ++useCount_;
    auto it = idle_.find(sql);
    if (it != idle_.end() && !it->isEmpty()) return it->takeLast();
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(rc);
    }
    if (!stmt) throw RuntimeError(Err::Database, QStringLiteral("The statement is empty."));
    // One statement a call: anything after it would be silently dropped.
    if (tail && !QByteArray(tail).trimmed().isEmpty() && QByteArray(tail).trimmed() != ";") {
        sqlite3_finalize(stmt);
        throw RuntimeError(Err::Database, QStringLiteral("Characters found after end of SQL statement."));
    }
    return stmt;
}

void Database::release(const QString& sql, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (idle_.size() >= kMaxCachedStatements && !idle_.contains(sql)) {
        // Make room by dropping the statement used longest ago.
        auto oldest = idle_.end();
        quint64 oldestUse = std::numeric_limits<quint64>::max();
        for (auto it = idle_.begin(); it != idle_.end(); ++it) {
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
    idle_[sql].append(stmt);
}

bool Database::isReadOnly(sqlite3_stmt* stmt) const { return sqlite3_stmt_readonly(stmt) != 0; }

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
        if (rc != SQLITE_OK) fail(rc);
    }
}

void Database::execute(const QString& sql, const QVariantList& params) {
    sqlite3_stmt* stmt = acquire(sql);
    int rc;
    try {
        bind(stmt, params);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
    } catch (...) {
        release(sql, stmt);
        throw;
    }
    if (rc != SQLITE_DONE) {
        const QString msg = engineMessage(db_);
        release(sql, stmt);
        throw RuntimeError(Err::Database, msg);
    }
    release(sql, stmt);
}

void Database::executeScript(const QString& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw RuntimeError(Err::Database, msg);
    }
}

void Database::begin() {
    executeScript(QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    ++depth_;
}

// The depth changes only when the statement worked. An outermost commit that
// fails (the file locked by another program) rolls the whole transaction
// back and reports it, so later statements never run inside a dead one.
void Database::commit() {
    if (depth_ == 0) return;
    try {
        executeScript(QStringLiteral("RELEASE sp%1").arg(depth_ - 1));
        --depth_;
    } catch (...) {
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
        executeScript(QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(depth_ - 1));
        --depth_;
    } catch (...) {
        depth_ = 0;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// ---- Transaction ----

Transaction::Transaction(std::shared_ptr<Database> db) : db_(std::move(db)) { db_->begin(); }

Transaction::~Transaction() {
    if (!done_) {
        try {
            db_->rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    db_->commit();
    done_ = true;
}

// ---- ReadBatch ----

ReadBatch::ReadBatch(std::shared_ptr<Database> db) : db_(std::move(db)) { resume(); }

ReadBatch::~ReadBatch() {
    try {
        suspend();
    } catch (...) {
        // Only reads ran inside: nothing is lost by ending it either way.
        try {
            db_->rollback();
        } catch (...) {
        }
    }
}

void ReadBatch::suspend() {
    if (!active_) return;
    active_ = false;
    db_->commit();
}

void ReadBatch::resume() {
    if (active_) return;
    db_->begin();
    active_ = true;
}

// ---- Recordset ----

Recordset::Recordset(std::shared_ptr<Database> db, QString sql, sqlite3_stmt* stmt)
    : db_(std::move(db)), sql_(std::move(sql)), stmt_(stmt) {
    step();
    row_ = 0;
}

Recordset::~Recordset() { close(); }

void Recordset::close() {
    if (stmt_) {
        db_->release(sql_, stmt_);
        stmt_ = nullptr;
        eof_ = true;
    }
}

void Recordset::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        eof_ = false;
    } else if (rc == SQLITE_DONE) {
        eof_ = true;
    } else {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt_)));
        close();
        throw RuntimeError(Err::Database, msg);
    }
}

void Recordset::moveNext() {
    if (eof_ || !stmt_) throw RuntimeError(Err::NoCurrentRecord);
    ++row_;
    step();
}

int Recordset::fieldCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

QString Recordset::fieldName(int index) const {
    return stmt_ ? QString::fromUtf8(sqlite3_column_name(stmt_, index)) : QString();
}

QVariant Recordset::field(int index) const {
    if (eof_ || !stmt_) throw RuntimeError(Err::NoCurrentRecord);
    if (index < 0 || index >= sqlite3_column_count(stmt_))
        throw RuntimeError(3265, QStringLiteral("Item not found in this collection."));
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt_, index)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, index));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, index)),
                                   sqlite3_column_bytes(stmt_, index)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index)),
                                          sqlite3_column_bytes(stmt_, index)));
    }
}

QVariant Recordset::field(const QString& name) const {
    const int n = fieldCount();
    for (int i = 0; i < n; ++i)
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0) return field(i);
    throw RuntimeError(3265, QStringLiteral("Item not found in this collection."));
}

// ---- EditableRecordset ----

EditableRecordset::EditableRecordset(std::shared_ptr<Database> db, QString table)
    : db_(std::move(db)), table_(std::move(table)) {
    // The table must exist, as opening it would require.
    RecordsetPtr probe(new Recordset(db_, "SELECT * FROM " + table_ + " LIMIT 0",
                                     db_->acquire("SELECT * FROM " + table_ + " LIMIT 0")));
}

void EditableRecordset::AddNew() {
    names_.clear();
    values_.clear();
    adding_ = true;
}

void EditableRecordset::setField(const QString& name, const QVariant& value) {
    if (!adding_) throw RuntimeError(3020, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    QVariant stored = value;
    if (!value.isNull()) {
        switch (columnType(table_, name)) {
        case ColumnType::Int16: stored = QVariant(qlonglong(CInt(value))); break;
        case ColumnType::Int32: stored = QVariant(qlonglong(CLng(value))); break;
        case ColumnType::Boolean: stored = QVariant(CBool(value)); break;
        case ColumnType::Text: stored = QVariant(value.toString()); break;
        case ColumnType::Unknown:
            throw RuntimeError(3265, QStringLiteral("Item not found in this collection."));
        }
    }
    const int at = names_.indexOf(name, 0);
    if (at >= 0) {
        values_[at] = stored;
    } else {
        names_.append(name);
        values_.append(stored);
    }
}

void EditableRecordset::Update() {
    if (!adding_) throw RuntimeError(3020, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    adding_ = false;
    QString sql;
    if (names_.isEmpty()) {
        sql = "INSERT INTO " + table_ + " DEFAULT VALUES";
    } else {
        QStringList marks;
        for (int i = 0; i < names_.size(); ++i) marks << "?";
        sql = "INSERT INTO " + table_ + " (" + names_.join(',') + ") VALUES (" + marks.join(',') + ")";
    }
    db_->execute(sql, values_);
}

// ---- The program's connection ----

QString DrinkDatabasePath() { return ProgramFile(QStringLiteral("Pourwise.dat")); }

void ConnectDatabase() { OpenDrinkDatabase(); }

void OpenDrinkDatabase() {
    DrinkDatabase = Database::open(DrinkDatabasePath(), ProgramSettings::databasePassword());
}

static std::shared_ptr<Database> connection() {
    if (!DrinkDatabase) throw RuntimeError(91, QStringLiteral("The drink database is not open."));
    return DrinkDatabase;
}

RecordsetPtr OpenReadOnlyRecordset(const QString& SQL, const QVariantList& params) {
    auto db = connection();
    sqlite3_stmt* stmt = db->acquire(SQL);
    try {
        if (!db->isReadOnly(stmt))
            throw RuntimeError(Err::Database, QStringLiteral("A query cannot change the database: ") + SQL);
        db->bind(stmt, params);
    } catch (...) {
        db->release(SQL, stmt);
        throw;
    }
    return std::make_unique<Recordset>(db, SQL, stmt);
}

void ExecuteSQL(const QString& SQL, const QVariantList& params) { connection()->execute(SQL, params); }

EditableRecordsetPtr OpenEditableRecordset(const QString& TableName) {
    return std::make_unique<EditableRecordset>(connection(), TableName);
}
