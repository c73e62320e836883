#pragma once
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Database;

// The sorted names of every drink as the last Show All listed them, kept
// while they can be known to be current, so that Show All need not read and
// sort them again. Changes through the program's connection are counted and
// logged by temporary triggers (nothing is written to the file): a few added,
// renamed or deleted drinks are patched into the kept names. A change by any
// other connection to the file, another program's included, moves the file's
// data version, and the names are read again.
class DrinkNameOrder {
public:
    // The order the names are kept in: the one the caller sorts them by.
    using Less = std::function<bool(const QString&, const QString&)>;
    explicit DrinkNameOrder(Less less) : less_(std::move(less)) {}

    struct Version {
        const Database* db = nullptr;
        qint64 data = 0, schema = 0, changes = 0;
        bool operator==(const Version&) const = default;
    };
    // The drinks' names as they stand now; nullopt when that cannot be told,
    // so that nothing is reused.
    std::optional<Version> version();
    // The kept names when `now` is the version they were read at, or when the
    // changes since then are all logged and could be patched in (the names
    // then stand at `now`); else null. `logRows` counts the rows of the log
    // that were read for it.
    const QStringList* namesAt(const std::optional<Version>& now, qsizetype* logRows = nullptr);
    // `names` were read at `at` (taken before the read, so that a change
    // during it is seen next time).
    void keep(const std::optional<Version>& at, QStringList names);

private:
    bool patch(const Version& now, qsizetype& logRows);
    Less less_;
    std::weak_ptr<Database> counted_;  // the connection whose triggers are made
    qint64 countedSchema_ = -1;        // and the file's schema then
    std::weak_ptr<Database> keptDb_;
    std::optional<Version> kept_;
    QStringList names_;
};
