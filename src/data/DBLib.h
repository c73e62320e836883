#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

class Database;
class Recordset;
using RecordsetPtr = std::unique_ptr<Recordset>;

// A prepared statement on loan from its connection's cache. Move-only; it
// goes back to the cache (reset, bindings cleared) when it is destroyed, so
// no path out of a caller, a throw included, can lose or double-return it.
// Only the data layer can use what it holds.
class StatementHandle {
public:
    StatementHandle() = default;
    StatementHandle(StatementHandle&& other) noexcept;
    StatementHandle& operator=(StatementHandle&& other) noexcept;
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;
    ~StatementHandle();

private:
    friend class Database;
    friend class Recordset;
    StatementHandle(Database* db, QString sql, sqlite3_stmt* stmt) : db_(db), sql_(std::move(sql)), stmt_(stmt) {}
    void giveBack() noexcept;
    sqlite3_stmt* get() const { return stmt_; }
    Database* db_ = nullptr;  // the connection outlives its handles
    QString sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

// One open, password-protected drink database. Statements are prepared once
// and reused; a statement still held by an open result set is not shared.
class Database : public std::enable_shared_from_this<Database> {
public:
    // Opens an existing file read-write (shared). With `create` a missing
    // file is made. Throws RuntimeError with the engine's message and code;
    // the description names the cause (missing, not a file, permission,
    // wrong password or not a database, damaged, locked).
    // `pageSize` 0 chooses: new files take PageSize, existing ones open with
    // whichever of PageSize and LegacyPageSize they were written with.
    static std::shared_ptr<Database> open(const QString& path, const QString& password, bool create = false,
                                          int pageSize = 0);
    static constexpr int PageSize = 4096;
    static constexpr int LegacyPageSize = 1024;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void execute(const QString& sql, const QVariantList& params = {});
    void executeScript(const QString& sql);  // several statements, no parameters
    // A read-only query, positioned on its first row.
    RecordsetPtr query(const QString& sql, const QVariantList& params = {});
    // Runs `sql`, a read in which the engine calls row_pair(a, b) on each row
    // it scans (say "SELECT count(row_pair(DrinkID, IngID)) FROM DrinkInfo"),
    // inside its own scan instead of handing each row out: a pair of whole
    // numbers goes to `whole`, any other to `other`, each value as a field
    // reads it. What the callbacks throw ends the scan and is thrown here.
    using WholePair = std::function<void(qint64, qint64)>;
    using OtherPair = std::function<void(const QVariant&, const QVariant&)>;
    void scanPairs(const QString& sql, const WholePair& whole, const OtherPair& other);
    // A prepared statement from the cache, for a Recordset.
    StatementHandle acquire(const QString& sql);
    // True when every table the program uses is there.
    bool hasDrinkTables();
    // True when the engine opened the file for reading only (the file, or
    // the disk it is on, cannot be written).
    bool readOnly() const;

    // Savepoints, so that transactions nest.
    void begin();
    void commit();
    void rollback();

    // Where the data this connection reads stands: it moves with every row
    // this connection changes and every change another connection commits,
    // and differs between connections. Read inside a transaction after a
    // read, nobody else can move it until that transaction ends.
    struct Stamp {
        quint64 connection = 0;
        qint64 data = -1, changes = -1;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp();

    // A change to the file's layout that could not be made when it was
    // opened (`why` says what stopped it): it is tried again before each
    // write that starts outside a transaction, until it is made. A write the
    // old layout refuses meanwhile names that cause.
    void deferUpgrade(std::function<void(Database&)> upgrade, const QString& why);
    // Why the deferred change is still not made; empty when none is pending.
    QString pendingUpgrade() const { return upgradeFailure_; }

private:
    friend class StatementHandle;
    friend class Recordset;
    static std::shared_ptr<Database> openWith(const QString& path, const QString& password, bool create, int pageSize);
    explicit Database(sqlite3* db);
    [[noreturn]] void fail() const;
    void beforeWrite();
    void bind(sqlite3_stmt* stmt, const QVariantList& params) const;
    void release(const QString& sql, sqlite3_stmt* stmt) noexcept;
    sqlite3* db_;
    QHash<QString, QList<sqlite3_stmt*>> idle_;
    QHash<QString, quint64> lastUse_;
    quint64 useCount_ = 0;
    int depth_ = 0;
    quint64 serial_;
    friend struct PairScanAccess;
    struct PairScan {
        const WholePair* whole;
        const OtherPair* other;
        std::exception_ptr failure;
    };
    PairScan* pairScan_ = nullptr;  // the scan under way
    std::function<void(Database&)> upgrade_;
    QString upgradeFailure_;
    bool upgrading_ = false;
};

// A forward-only, read-only result set positioned on its first row.
class Recordset {
public:
    Recordset(std::shared_ptr<Database> db, StatementHandle stmt);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool eof() const { return eof_; }
    bool bof() const { return eof_ && row_ == 0; }  // no row at all
    void moveNext();
    int fieldCount() const;
    QString fieldName(int index) const;
    QVariant field(int index) const;
    QVariant field(const QString& name) const;  // name matched without regard to case
    // For scans of many rows, without a QVariant per value: whether the
    // value is null, and an integer value (nullopt for any other kind).
    bool isNull(int index) const;
    std::optional<qint64> integer(int index) const;
    // The same for the first `count` columns (at most 32) of the row in one
    // call: bit i of the result is set when column i holds an integer, its
    // value then in values[i] (else 0; read the value with field()).
    quint32 integers(qint64* values, int count) const;
    QVariant operator[](int index) const { return field(index); }
    QVariant operator[](const QString& name) const { return field(name); }
    void close();

private:
    void step();
    int columnType(int index) const;  // the engine's storage class, checked like field()
    std::shared_ptr<Database> db_;  // declared first: the statement goes back before the connection can
    StatementHandle stmt_;
    bool eof_ = false;
    qint64 row_ = 0;
    int columns_ = 0;  // fixed for the statement: not asked of the engine per value
};

// An updatable view on one table, used only to add rows field by field.
class EditableRecordset {
public:
    EditableRecordset(std::shared_ptr<Database> db, QString table);
    void AddNew();
    // Converts the value to the column's type as the engine would; a value
    // that does not fit raises Overflow, text that is not a number Type mismatch.
    void setField(const QString& name, const QVariant& value);
    void Update();
    void Close() {}

private:
    std::shared_ptr<Database> db_;
    QString table_;
    QStringList names_;
    QVariantList values_;
    bool adding_ = false;
};
using EditableRecordsetPtr = std::unique_ptr<EditableRecordset>;

// A change made of several statements that must land whole: committed by
// commit(), rolled back when it goes out of scope without it.
class Transaction {
public:
    explicit Transaction(std::shared_ptr<Database> db);
    ~Transaction();
    void commit();

private:
    std::shared_ptr<Database> db_;
    bool done_ = false;
};

// The one program-wide connection.
extern std::shared_ptr<Database> DrinkDatabase;

QString DrinkDatabasePath();
void ConnectDatabase();
// Opens the program's file. A file that opens but holds no drink database
// (an empty file, another database) fails too. A failure keeps its cause:
// every later use of the missing connection names it.
void OpenDrinkDatabase();
// Why the last OpenDrinkDatabase failed; empty after a success.
QString DrinkDatabaseOpenFailure();
// True when the open drink database cannot take changes: the file, or the
// folder its journal is written to, is read-only.
bool DrinkDatabaseReadOnly();
// Where the program connection's data stands (Database::stamp).
Database::Stamp DrinkDataStamp();
// Every name a user typed or chose goes in `params`, bound to the "?" marks.
RecordsetPtr OpenReadOnlyRecordset(const QString& SQL, const QVariantList& params = {});
void ExecuteSQL(const QString& SQL, const QVariantList& params = {});
// Database::scanPairs on the program's connection.
void ScanPairs(const QString& SQL, const Database::WholePair& whole, const Database::OtherPair& other);
EditableRecordsetPtr OpenEditableRecordset(const QString& TableName);

// The tables of a new drink database, with their one Settings row.
void CreateDrinkSchema(Database& db);
// The indexes the list views read from, where a file lacks them.
void CreateListIndexes(Database& db);
