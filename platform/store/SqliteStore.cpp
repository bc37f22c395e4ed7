// SqliteStore: opening with checks (and setting a bad file aside), then one prepared read and
// one prepared write, each with bound parameters only.
#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/store/SetAside.h"
#include "platform/store/SqliteConnection.h"
#include "platform/store/StoreError.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using store_detail::SqliteConnection;
using store_detail::SqliteFailure;
using store_detail::Statement;
using store_detail::StatementUse;

// Long enough to outwait another program's short transaction, short enough not to freeze play.
constexpr int kBusyWaitMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kRead = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kWrite =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// A file that is there but cannot serve as the store; `reason` goes into the log line.
struct Unusable {
    std::string reason;
};

bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct Column {
    std::string name;
    std::string type;
    bool notNull = false;
    bool primaryKey = false;
};

std::string text(sqlite3_stmt* statement, int column) {
    const auto* value = sqlite3_column_text(statement, column);
    return value ? reinterpret_cast<const char*>(value) : "";
}

std::vector<Column> settingsColumns(const SqliteConnection& db) {
    const Statement info = db.prepare("PRAGMA table_info(settings)");
    std::vector<Column> columns;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
        columns.push_back({text(info.get(), 1), text(info.get(), 2),
                           sqlite3_column_int(info.get(), 3) != 0,
                           sqlite3_column_int(info.get(), 5) != 0});
    if (rc != SQLITE_DONE) db.fail(rc);
    return columns;
}

bool columnsFit(const std::vector<Column>& columns) {
    if (columns.size() != 2) return false;
    bool key = false, value = false;
    for (const Column& c : columns) {
        key |= sameWord(c.name, "key") && sameWord(c.type, "TEXT") && c.primaryKey;
        value |= sameWord(c.name, "value") && sameWord(c.type, "INTEGER") && c.notNull &&
                 !c.primaryKey;
    }
    return key && value;
}

std::string describe(const std::vector<Column>& columns) {
    std::string out;
    for (const Column& c : columns) {
        if (!out.empty()) out += ", ";
        out += c.name + (c.type.empty() ? "" : " " + c.type) + (c.primaryKey ? " PRIMARY KEY" : "") +
               (c.notNull ? " NOT NULL" : "");
    }
    return out;
}

// Accepts our table as it is and refuses anything else; true when the database is empty and the
// table still has to be made. Reads only, so a refused file is set aside exactly as it was.
bool needsTable(const SqliteConnection& db) {
    const std::string kind = db.queryText("SELECT type FROM sqlite_schema WHERE name = 'settings'");
    if (kind.empty()) {
        const std::string others = db.queryText(
            "SELECT count(*) FROM sqlite_schema WHERE type IN ('table', 'view') "
            "AND name NOT LIKE 'sqlite!_%' ESCAPE '!'");
        if (others != "0") throw Unusable{"it holds other tables but no settings table"};
        return true;
    }
    if (kind != "table") throw Unusable{"its 'settings' is a " + kind + ", not a table"};
    const std::vector<Column> columns = settingsColumns(db);
    if (!columnsFit(columns))
        throw Unusable{"its settings table is (" + describe(columns) +
                       "), not (key TEXT PRIMARY KEY, value INTEGER NOT NULL)"};
    return false;
}

// The look at the schema and the table's creation are one write transaction: another game
// starting at the same moment either made the table before we look or waits until ours is made.
void makeTableIfEmpty(const SqliteConnection& db) {
    // A read first: a file that has its table opens while another program holds the write lock,
    // and only its writes wait for that lock.
    if (!needsTable(db)) return;
    db.exec("BEGIN IMMEDIATE");
    try {
        if (needsTable(db)) db.exec(kCreateTable);
        db.exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Held exclusively while a file judged unusable is looked at again and set aside, so that of
// several games starting at once one sets it aside and the others find the fresh file it made;
// held shared while a game takes its first look, because a file moved away under an open
// connection makes that connection take the new file's journal for its own. Without a lock (the
// directory cannot be opened or locked), opening and setting aside go on unguarded.
class DirLock {
public:
    DirLock(const fs::path& dir, int mode)
        : fd_(open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        while (flock(fd_, mode) != 0 && errno == EINTR) {}
    }
    ~DirLock() {
        if (fd_ >= 0) close(fd_);  // closing releases the lock
    }
    DirLock(const DirLock&) = delete;
    DirLock& operator=(const DirLock&) = delete;

private:
    int fd_;
};

// WAL lets other programs read while we write, and stays set in the file once made. Switching
// needs the file to ourselves for a moment; while another program holds it, the old journal
// (with synchronous=FULL) is just as durable, so that is no reason to give up the file.
void useWriteAheadLog(const SqliteConnection& db) {
    try {
        db.queryText("PRAGMA journal_mode=WAL");
    } catch (const SqliteFailure& failure) {
        if (failure.code != SQLITE_BUSY && failure.code != SQLITE_LOCKED) throw;
    }
}

// Errors that say the file itself is bad, as opposed to the machine (disk full, locked, no memory).
bool damageCode(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_CANTOPEN;
}

bool taken(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void bindKey(sqlite3_stmt* statement, std::string_view key) {
    // A default string_view has no data; SQLite would bind that as NULL, not as "".
    sqlite3_bind_text(statement, 1, key.data() ? key.data() : "", static_cast<int>(key.size()),
                      SQLITE_STATIC);
}

std::string number(double value) {
    char out[32];
    std::snprintf(out, sizeof out, "%.17g", value);
    return out;
}

// A stored value as the game's 32-bit int; `note` says how it was bent when it did not fit.
struct Reading {
    int value = 0;
    std::string note;
};

Reading clamped(double value, const std::string& shown) {
    const double whole = std::trunc(value);
    const int result = whole <= INT_MIN ? INT_MIN : whole >= INT_MAX ? INT_MAX : int(whole);
    if (whole == value && whole > INT_MIN - 1.0 && whole < INT_MAX + 1.0) return {result, {}};
    return {result, "holds " + shown + ", not a whole 32-bit number; read as " +
                        std::to_string(result)};
}

Reading readValue(sqlite3_stmt* statement) {
    switch (sqlite3_column_type(statement, 0)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(statement, 0);
            return clamped(static_cast<double>(value), std::to_string(value));
        }
        case SQLITE_FLOAT: {
            const double value = sqlite3_column_double(statement, 0);
            if (std::isnan(value)) return {0, "holds NaN, not a number; read as 0"};
            return clamped(value, number(value));
        }
        case SQLITE_TEXT: return {0, "holds text, not a number; read as 0"};
        case SQLITE_BLOB: return {0, "holds a blob, not a number; read as 0"};
        default: return {0, "holds NULL; read as 0"};
    }
}

}  // namespace

struct SqliteStore::Impl {
    class Transaction;

    fs::path file;
    StoreLog log;
    SqliteConnection db;  // declared before the statements, so it outlives them
    Statement read;
    Statement write;
    std::map<std::string, std::string, std::less<>> noted;  // odd values already logged, by key
    Transaction* open = nullptr;                            // the update() running now, if any
    int unsaved = 0;                                        // writes not saved so far

    Impl(fs::path file_, StoreLog log_, SqliteConnection db_)
        : file(std::move(file_)), log(std::move(log_)), db(std::move(db_)),
          read(db.prepare(kRead)), write(db.prepare(kWrite)) {}

    void say(const std::string& line) const { storeSay(log, "settings: " + line); }

    void noteOdd(std::string_view key, const std::string& note) {
        const auto it = noted.find(key);
        if (it != noted.end() && it->second == note) return;
        say(file.string() + ": key '" + std::string(key) + "' " + note);
        noted.insert_or_assign(std::string(key), note);
    }

    void forget(std::string_view key) {
        if (const auto it = noted.find(key); it != noted.end()) noted.erase(it);
    }

    int readKey(std::string_view key) {
        sqlite3_stmt* statement = read.get();
        const StatementUse use(statement);
        bindKey(statement, key);
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) return 0;
        if (rc != SQLITE_ROW) {
            say("could not read '" + std::string(key) + "' from " + file.string() + " (" +
                db.lastError() + "); read as 0");
            return 0;
        }
        const Reading reading = readValue(statement);
        if (!reading.note.empty()) noteOdd(key, reading.note);
        return reading.value;
    }

    bool hasKey(std::string_view key) const {
        sqlite3_stmt* statement = read.get();
        const StatementUse use(statement);
        bindKey(statement, key);
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            say("could not read '" + std::string(key) + "' from " + file.string() + " (" +
                db.lastError() + ")");
        return rc == SQLITE_ROW;
    }

    // False (with SQLite's reason in db.lastError()) when the write did not happen.
    bool writeKey(std::string_view key, int value) {
        sqlite3_stmt* statement = write.get();
        const StatementUse use(statement);
        bindKey(statement, key);
        sqlite3_bind_int(statement, 2, value);
        return sqlite3_step(statement) == SQLITE_DONE;
    }

    static std::unique_ptr<Impl> openChecked(const fs::path& file, const StoreLog& log);
};

// Between BEGIN IMMEDIATE and COMMIT: the connection holds the file's write lock, so reads and
// writes here are one step for every other process. When the transaction could not be begun or
// a write failed, no more writes reach the file; they are kept here so that the body's own reads
// still see them, and the whole update is dropped at the end.
class SqliteStore::Impl::Transaction final : public StoreTransaction {
public:
    // Live unless `failure` says why the transaction could not be begun.
    Transaction(Impl& store, std::string failure)
        : store_(store), live_(failure.empty()), failure_(std::move(failure)) {}

    int get(std::string_view key) const override {
        if (const auto it = kept_.find(key); it != kept_.end()) return it->second;
        return store_.readKey(key);
    }
    bool has(std::string_view key) const override { return kept_.find(key) != kept_.end() || store_.hasKey(key); }
    void set(std::string_view key, int value) override {
        writes_.emplace_back(std::string(key), value);
        if (live_ && store_.writeKey(key, value)) return;
        if (live_) failure_ = store_.db.lastError();
        live_ = false;
        kept_.insert_or_assign(std::string(key), value);
    }
    int add(std::string_view key, int delta) override {
        const int sum = saturatingAdd(get(key), delta);
        set(key, sum);
        return sum;
    }

    bool live() const { return live_; }
    const std::string& failure() const { return failure_; }
    const std::vector<std::pair<std::string, int>>& writes() const { return writes_; }

private:
    Impl& store_;
    bool live_;
    std::string failure_;
    std::map<std::string, int, std::less<>> kept_;
    std::vector<std::pair<std::string, int>> writes_;
};

namespace {

std::string listed(const std::vector<std::pair<std::string, int>>& writes) {
    std::string out;
    for (const auto& [key, value] : writes)
        out += (out.empty() ? "'" : ", '") + key + "' = " + std::to_string(value);
    return out;
}

}  // namespace

// Opens `file` and checks that it can serve as the store. Throws Unusable when the file is the
// problem, StoreError when something else is.
std::unique_ptr<SqliteStore::Impl> SqliteStore::Impl::openChecked(const fs::path& file,
                                                                  const StoreLog& log) {
    const bool existed = taken(file);
    std::error_code ec;
    if (existed && !fs::is_regular_file(file, ec)) throw Unusable{"it is not a regular file"};
    // Intact but not ours to write: read, never set aside (which would lose the progress).
    if (existed && ::access(file.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        throw StoreReadOnly(file.string() + " is read-only");
    try {
        SqliteConnection db(file);
        sqlite3_busy_timeout(db.handle(), kBusyWaitMs);
        if (sqlite3_db_readonly(db.handle(), "main") == 1) throw StoreReadOnly(file.string() + " is read-only");
        const std::string check = db.queryText("PRAGMA quick_check(1)");
        if (check != "ok") throw Unusable{"it failed its integrity check: " + check};
        // Each commit is synced before set() returns, so neither a killed process nor a power
        // cut loses a write that returned.
        db.exec("PRAGMA synchronous=FULL");
        makeTableIfEmpty(db);
        useWriteAheadLog(db);
        return std::make_unique<Impl>(file, log, std::move(db));
    } catch (const SqliteFailure& failure) {
        if (existed && damageCode(failure.code)) throw Unusable{failure.reason};
        if (failure.code == SQLITE_BUSY || failure.code == SQLITE_LOCKED)
            throw StoreError(file.string() + " stayed locked by another program for the " + std::to_string(kBusyWaitMs) +
                             " ms the game waits");
        throw StoreError("cannot open " + file.string() + ": " + failure.reason);
    }
}

SqliteStore::SqliteStore(const fs::path& file, StoreLog log) {
    std::string reason;
    try {
        const DirLock shared(file.parent_path(), LOCK_SH);
        impl_ = Impl::openChecked(file, log);
        return;
    } catch (const Unusable& unusable) {
        reason = unusable.reason;
    }
    // Another game may have judged the same file a moment ago and already put a fresh one in its
    // place: look again under the lock, and never set aside a file that passes.
    const DirLock lock(file.parent_path(), LOCK_EX);
    try {
        impl_ = Impl::openChecked(file, log);
        return;
    } catch (const Unusable& unusable) {
        reason = unusable.reason;
    }
    fs::path aside;
    try {
        aside = setAside(file);
    } catch (const StoreError& e) {
        throw StoreError(file.string() + " cannot be used (" + reason +
                         ") and cannot be set aside: " + e.what());
    }
    storeSay(log, "settings: " + file.string() + " cannot be used (" + reason + "); set it aside as " +
                      aside.string() + " and started with empty settings");
    try {
        impl_ = Impl::openChecked(file, log);
    } catch (const Unusable& unusable) {
        throw StoreError("a fresh " + file.string() + " cannot be used either: " + unusable.reason);
    }
}

SqliteStore::~SqliteStore() = default;
SqliteStore::SqliteStore(SqliteStore&&) noexcept = default;
SqliteStore& SqliteStore::operator=(SqliteStore&&) noexcept = default;

int SqliteStore::get(std::string_view key) const {
    return impl_->open ? impl_->open->get(key) : impl_->readKey(key);
}

bool SqliteStore::set(std::string_view key, int value) {
    if (impl_->open) {
        impl_->open->set(key, value);
        return true;
    }
    if (!impl_->writeKey(key, value)) {
        impl_->say("could not save '" + std::string(key) + "' = " + std::to_string(value) +
                   " to " + impl_->file.string() + " (" + impl_->db.lastError() + ")");
        ++impl_->unsaved;
        return false;
    }
    impl_->forget(key);
    return true;
}

int SqliteStore::unsavedWrites() const { return impl_->unsaved; }

bool SqliteStore::has(std::string_view key) const {
    return impl_->open ? impl_->open->has(key) : impl_->hasKey(key);
}

bool SqliteStore::update(const std::function<void(StoreTransaction&)>& body) {
    Impl& store = *impl_;
    if (store.open) {
        body(*store.open);
        return true;
    }
    const bool begun = sqlite3_exec(store.db.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    Impl::Transaction transaction(store, begun ? "" : store.db.lastError());
    store.open = &transaction;
    const auto rollBack = [&] {
        store.open = nullptr;
        if (begun) sqlite3_exec(store.db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    };
    try {
        body(transaction);
    } catch (...) {
        rollBack();
        throw;
    }
    if (transaction.live() &&
        sqlite3_exec(store.db.handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        store.open = nullptr;
        for (const auto& write : transaction.writes()) store.forget(write.first);
        return true;
    }
    const std::string failure = transaction.live() ? store.db.lastError() : transaction.failure();
    rollBack();
    if (transaction.writes().empty()) return true;
    store.say("could not save " + listed(transaction.writes()) + " to " + store.file.string() + " (" + failure +
              "); none of them was saved");
    store.unsaved += static_cast<int>(transaction.writes().size());
    return false;
}

const fs::path& SqliteStore::path() const { return impl_->file; }

namespace {

std::map<std::string, int, std::less<>> readAllIn(const SqliteConnection& db) {
    sqlite3_busy_timeout(db.handle(), kBusyWaitMs);
    if (needsTable(db)) return {};
    // The value first: readValue reads the first column.
    const Statement all = db.prepare("SELECT value, key FROM settings");
    std::map<std::string, int, std::less<>> values;
    int rc;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) values[text(all.get(), 1)] = readValue(all.get()).value;
    if (rc != SQLITE_DONE) db.fail(rc);
    return values;
}

}  // namespace

std::map<std::string, int, std::less<>> SqliteStore::readAll(const fs::path& file) {
    try {
        try {
            return readAllIn(SqliteConnection(file, SqliteConnection::Mode::ReadOnly));
        } catch (const SqliteFailure&) {
            return readAllIn(SqliteConnection(file, SqliteConnection::Mode::Immutable));
        }
    } catch (const SqliteFailure& failure) {
        throw StoreError("cannot read " + file.string() + ": " + failure.reason);
    } catch (const Unusable& unusable) {
        throw StoreError("cannot read " + file.string() + ": " + unusable.reason);
    }
}

}  // namespace platform
