// Move-only owners of a SQLite connection and its prepared statements. Internal to
// platform/store: game code includes SettingsStore.h, never this.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

namespace platform::store_detail {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a statement when a use of it ends, so no read snapshot or lock outlives the call.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// A failed call: SQLite's primary result code and a readable reason.
struct SqliteFailure {
    int code;
    std::string reason;
};

class SqliteConnection {
public:
    enum class Mode {
        ReadWrite,  // creating the file when missing
        ReadOnly,
        // Read as a file no one changes: a write-ahead-log file that may not be written has no
        // shared-memory index to read it through otherwise.
        Immutable,
    };
    // Throws SqliteFailure.
    explicit SqliteConnection(const std::filesystem::path& file, Mode mode = Mode::ReadWrite);

    sqlite3* handle() const { return db_.get(); }
    // Runs SQL that takes no parameters (pragmas, fixed DDL). Throws SqliteFailure.
    void exec(const char* sql) const;
    // Prepared once for the life of the connection. Throws SqliteFailure.
    Statement prepare(const char* sql) const;
    // The first column of the first row as text ("" when there is no row). Throws SqliteFailure.
    std::string queryText(const char* sql) const;
    std::string lastError() const;
    [[noreturn]] void fail(int code) const;

private:
    struct Closer {
        void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace platform::store_detail
