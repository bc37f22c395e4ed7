// Where the player's saved progress lives on this machine.
#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The --data-dir value when given, else $XDG_DATA_HOME/ridgeline (when set to an absolute path),
// else $HOME/.local/share/ridgeline. Reads nothing from the environment itself, so tests can
// feed it any case. Throws StoreError when the value given is empty or no HOME is known.
std::filesystem::path chooseDataDir(const std::optional<std::filesystem::path>& given,
                                    const char* xdgDataHome, const char* home);

// Creates the directory and its parents when missing. Throws StoreError with a clear message
// when it cannot be made or something else is in its place.
void createDataDir(const std::filesystem::path& dir);

// chooseDataDir with this process's environment, then createDataDir. Returns the directory.
std::filesystem::path resolveDataDir(const std::optional<std::filesystem::path>& given);

}  // namespace platform
