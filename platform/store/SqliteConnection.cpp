// SqliteConnection: the few calls the store needs, each turning an error code into SqliteFailure.
#include "platform/store/SqliteConnection.h"

#include <cstdio>

namespace platform::store_detail {

namespace {

// The file as a URI: the characters that would end its path are escaped.
std::string immutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file, Mode mode) {
    sqlite3* raw = nullptr;
    const int rc = mode == Mode::Immutable
                       ? sqlite3_open_v2(immutableUri(file).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                       : sqlite3_open_v2(file.c_str(), &raw,
                                         mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                         nullptr);
    db_.reset(raw);  // SQLite hands out a handle even when opening fails; it must be closed
    if (rc != SQLITE_OK) fail(rc);
    sqlite3_extended_result_codes(raw, 0);
}

void SqliteConnection::exec(const char* sql) const {
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc);
}

Statement SqliteConnection::prepare(const char* sql) const {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    // Owned before the check, so both ways out are covered; after a failed prepare the pointer is
    // null and nothing is finalized.
    Statement statement(raw);
    if (rc != SQLITE_OK) fail(rc);
    return statement;
}

std::string SqliteConnection::queryText(const char* sql) const {
    const Statement statement = prepare(sql);
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) fail(rc);
    const auto* text = sqlite3_column_text(statement.get(), 0);
    // A NULL column also gives "". The text belongs to the statement, so it is copied before the
    // statement is finalized on return.
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::string SqliteConnection::lastError() const {
    return db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
}

// The low byte is the primary code: 517 (SQLITE_BUSY_SNAPSHOT) becomes 5 (SQLITE_BUSY). The
// message is copied before unwinding can close the connection.
void SqliteConnection::fail(int code) const { throw SqliteFailure{code & 0xff, lastError()}; }

}  // namespace platform::store_detail
