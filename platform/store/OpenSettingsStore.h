// Opens the player's settings store the way the game wants it: never failing, never crashing.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/store/SettingsStore.h"
#include "platform/store/StoreLog.h"

namespace platform {

// The SQLite store in `<dataDir>/settings.db` (the directory is created when missing). A damaged
// file is set aside and play starts with empty settings; when no file can be used at all, one
// log line says so and the returned store keeps this run's progress in memory only.
std::unique_ptr<SettingsStore> openSettingsStore(const std::filesystem::path& dataDir,
                                                 const StoreLog& log);

}  // namespace platform
