// Moves a settings file that cannot be used out of the way, keeping every byte of it.
#pragma once

#include <filesystem>

namespace platform {

// Renames `file` (a file, a directory, anything) to `<file>.damaged-<UTC time>`, adding "-2",
// "-3", ... when that name is taken, so an earlier set-aside file is never overwritten. SQLite's
// side files (-wal, -shm, -journal) follow it, so a stale journal is never paired with a new
// file. Returns the new name. Throws StoreError when the move is impossible; nothing is deleted.
std::filesystem::path setAside(const std::filesystem::path& file);

}  // namespace platform
