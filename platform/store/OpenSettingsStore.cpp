// openSettingsStore: the SQLite store, with memory as the fallback that keeps the game playable.
#include "platform/store/OpenSettingsStore.h"

#include <exception>
#include <string>

#include "platform/store/DataDir.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreError.h"

namespace platform {

// Tries the file on disk first and falls back to memory, filled from the file when it can be read
// but not written, and empty otherwise. Each fallback logs why, since the caller gets the same
// interface either way.
std::unique_ptr<SettingsStore> openSettingsStore(const std::filesystem::path& dataDir,
                                                 const StoreLog& log) {
    try {
        // SQLite creates a missing file but not its parent directory, so this comes first.
        createDataDir(dataDir);
        return std::make_unique<SqliteStore>(dataDir / SqliteStore::kFileName, log);
    } catch (const StoreReadOnly& readOnly) {
        try {
            // The values are read once into the map; later writes change only that map, never the
            // file.
            auto store = std::make_unique<MemoryStore>(SqliteStore::readAll(dataDir / SqliteStore::kFileName));
            storeSay(log, std::string("settings: ") + readOnly.what() +
                              ": its progress is read, and nothing of this run will be saved");
            return store;
        } catch (const StoreError& e) {
            // Both reasons go into one line: why the file can't be written and why it can't be
            // read.
            storeSay(log, std::string("settings: ") + readOnly.what() + " and " + e.what() +
                              "; progress of this run is kept in memory only");
            return std::make_unique<MemoryStore>();
        }
    } catch (const std::exception& e) {
        storeSay(log, std::string("settings: ") + e.what() +
                          "; progress of this run is kept in memory only");
        return std::make_unique<MemoryStore>();
    }
}

}  // namespace platform
