// Baked navigation meshes kept for reuse. Every level start bakes its level's ground again, so a
// bake is looked up first: in memory (for the life of the navigation world, across scene
// reloads) and then in a cache folder on disk (across runs), by a hash of the geometry and the
// bake settings. A cache file that is damaged or was written for another key is ignored with a
// line and baked again; a file that cannot be written costs a line and nothing else.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "platform/nav/NavBakeSettings.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBaker.h"

namespace platform {

class NavBakeCache {
public:
    // How many distinct bakes stay in memory; the least recently used goes first.
    static constexpr std::size_t kMemoryEntries = 16;

    // `dir` empty: memory only. `log` takes the cache's lines.
    NavBakeCache(std::filesystem::path dir, std::function<void(const std::string&)> log);
    // Bakes shipped with the game (`--bake-levels` made them), read before `dir` and never
    // written; one that does not match its ground is simply not found, and baked again.
    void setShipped(std::filesystem::path dir) { shipped_ = std::move(dir); }

    // The mesh bakeNavMesh would give, from the cache when it holds it.
    NavMesh bake(const NavGeometry& geometry, const NavBakeSettings& settings, std::string& problem);

    static std::uint64_t keyOf(const NavGeometry& geometry, const NavBakeSettings& settings);
    // Where the bake of `key` is kept on disk (empty without a folder).
    std::filesystem::path fileOf(std::uint64_t key) const;
    static std::filesystem::path fileIn(const std::filesystem::path& dir, std::uint64_t key);

    // Where the bakes came from so far (for tests and benchmarks).
    struct Counts {
        int baked = 0;
        int fromMemory = 0;
        int fromDisk = 0;
        int shipped = 0;
    };
    const Counts& counts() const { return counts_; }
    // The key of the last mesh asked for (0 before any).
    std::uint64_t lastKey() const { return lastKey_; }

private:
    std::shared_ptr<const NavTile> fromMemory(std::uint64_t key);
    void keep(std::uint64_t key, std::shared_ptr<const NavTile> tile);
    std::shared_ptr<const NavTile> read(const std::filesystem::path& file, std::uint64_t key, const NavGeometry& geometry);
    void write(std::uint64_t key, const NavTile& tile);

    std::filesystem::path dir_;
    std::filesystem::path shipped_;
    std::function<void(const std::string&)> log_;
    std::list<std::pair<std::uint64_t, std::shared_ptr<const NavTile>>> memory_;  // newest first
    Counts counts_;
    std::uint64_t lastKey_ = 0;
};

// The cache folder: `given` when set, else $XDG_CACHE_HOME/ridgeline (an absolute one), else
// $HOME/.cache/ridgeline, else none (empty). Reads nothing from the environment itself.
std::filesystem::path chooseCacheDir(const std::filesystem::path& given, const char* xdgCacheHome,
                                     const char* home);

}  // namespace platform
