// The settings store on disk: one SQLite file, table settings(key TEXT PRIMARY KEY,
// value INTEGER NOT NULL), which other tools and programs of the player may read and write.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/store/SettingsStore.h"
#include "platform/store/StoreLog.h"

namespace platform {

// Every get() reads the file (no cache), so a value another program wrote is seen at the next
// read. Every set() and every update() is one committed transaction, synced to disk (write-ahead
// log, synchronous=FULL) before it returns; an update() holds the file's write lock from its
// first read to its commit (BEGIN IMMEDIATE). Use from one thread. A moved-from store may only be
// destroyed or assigned to.
class SqliteStore final : public SettingsStore {
public:
    static constexpr const char* kFileName = "settings.db";

    // Opens or creates the store file. A file that cannot serve as the store (not a database,
    // damaged, a directory, a foreign schema) is set aside under a new name, one line says so,
    // and a fresh empty file takes its place. Throws StoreReadOnly for a file that may not be
    // written, and StoreError when no usable file can be had (out of space, locked by another
    // program, the set-aside impossible).
    SqliteStore(const std::filesystem::path& file, StoreLog log);
    ~SqliteStore() override;
    SqliteStore(SqliteStore&&) noexcept;
    SqliteStore& operator=(SqliteStore&&) noexcept;

    // A stored value outside the 32-bit range is clamped to INT_MIN/INT_MAX, a fraction is cut
    // towards zero, text or a blob reads as 0; each such read is logged once per key and value.
    // A failed read is logged and reads as 0; a failed write is logged.
    int get(std::string_view key) const override;
    bool set(std::string_view key, int value) override;
    bool has(std::string_view key) const override;
    bool update(const std::function<void(StoreTransaction&)>& body) override;
    int unsavedWrites() const override;

    const std::filesystem::path& path() const;

    // Every key of a store file that may only be read, each value read as get() reads it.
    // Throws StoreError when the file cannot be read as the store.
    static std::map<std::string, int, std::less<>> readAll(const std::filesystem::path& file);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
