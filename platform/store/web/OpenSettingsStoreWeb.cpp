// openSettingsStore in a web page: the SQLite file lives in the page's file system under the data
// directory, which the page mounts on the browser's lasting storage; every write is copied there.
#include <exception>
#include <string>

#include "platform/store/DataDir.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/OpenSettingsStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/web/PersistingStore.h"

namespace platform {

std::unique_ptr<SettingsStore> openSettingsStore(const std::filesystem::path& dataDir,
                                                 const StoreLog& log) {
    try {
        createDataDir(dataDir);
        return std::make_unique<PersistingStore>(
            std::make_unique<SqliteStore>(dataDir / SqliteStore::kFileName, log));
    } catch (const std::exception& e) {
        storeSay(log, std::string("settings: ") + e.what() +
                          "; progress of this run is kept in memory only");
        return std::make_unique<MemoryStore>();
    }
}

}  // namespace platform
