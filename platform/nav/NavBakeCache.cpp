// The cache file: a fixed header (what it is, its key, the tile's size and checksum) and then the
// tile's bytes. It is written beside its final name and renamed into place, so a reader sees a
// whole file or none.
#include "platform/nav/NavBakeCache.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/KeptFiles.h"
#include "platform/nav/NavTileCheck.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::array<char, 8> kMagic = {'R', 'L', 'N', 'A', 'V', 'M', 'S', 'H'};
// Part of every key: a change to how bakes are made or stored makes older files miss.
constexpr std::uint32_t kFormat = 1;
// 64 MiB, checked against the file's length before anything is allocated for it.
constexpr std::uintmax_t kLargestFile = 64u << 20;

// Written and read back as raw bytes. The fields add up to 40 bytes, with `reserved` bringing
// `key` to offset 16 so that no padding lies between them. Changing a field changes the file
// layout, which calls for a new kFormat.
struct Header {
    std::array<char, 8> magic = kMagic;
    std::uint32_t format = kFormat;
    std::uint32_t reserved = 0;
    std::uint64_t key = 0;
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
};

// 64-bit FNV-1a: xor in a byte, then multiply. The result depends on the order in which values are
// added, so reordering the calls in keyOf() changes every key.
class Hash {
public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ull;
        }
    }
    template <class T>
    void add(const T& v) {
        // Hashes the value's bytes as they lie in memory, so pass only types without padding;
        // padding bytes could differ between equal values.
        bytes(&v, sizeof v);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

std::uint64_t checksumOf(const NavTile& tile) {
    Hash h;
    h.bytes(tile.data(), tile.size());
    return h.value();
}

std::string hex(std::uint64_t v) {
    // Sixteen digits and the terminating zero. Padding keeps names at one length: 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

}  // namespace

NavBakeCache::NavBakeCache(fs::path dir, std::function<void(const std::string&)> log)
    : dir_(std::move(dir)), log_(std::move(log)) {}

// Equal input must give equal bytes here, on every run. Floats go in by their bits, so the
// smallest change in a vertex or setting makes another key, and even 0 and -0 differ.
std::uint64_t NavBakeCache::keyOf(const NavGeometry& geometry, const NavBakeSettings& settings) {
    Hash h;
    h.add(kFormat);
    for (const float v : {settings.agentRadius, settings.agentHeight, settings.maxClimb, settings.maxSlope,
                          settings.cellSize, settings.cellHeight})
        h.add(v);
    // Each list's length goes in ahead of its contents, so data moved from the end of one list to
    // the start of the next does not produce the same stream.
    h.add(geometry.vertices().size());
    h.bytes(geometry.vertices().data(), geometry.vertices().size() * sizeof(float));
    h.add(geometry.triangles().size());
    h.bytes(geometry.triangles().data(), geometry.triangles().size() * sizeof(int));
    h.add(geometry.obstacles().size());
    for (const NavObstacleBox& b : geometry.obstacles()) {
        // The box is hashed number by number rather than as a whole struct, which keeps any
        // padding or other members out of the key.
        for (const float v : {b.pose.position.x, b.pose.position.y, b.pose.position.z, b.pose.rotation.x,
                              b.pose.rotation.y, b.pose.rotation.z, b.pose.rotation.w, b.halfExtents.x,
                              b.halfExtents.y, b.halfExtents.z})
            h.add(v);
    }
    return h.value();
}

fs::path NavBakeCache::fileOf(std::uint64_t key) const { return fileIn(dir_, key); }

fs::path NavBakeCache::fileIn(const fs::path& dir, std::uint64_t key) {
    // An empty folder gives an empty path, which read() treats as a miss and write() as nothing to
    // do.
    return dir.empty() ? fs::path{} : dir / ("navmesh-" + hex(key) + ".bin");
}

NavMesh NavBakeCache::bake(const NavGeometry& geometry, const NavBakeSettings& settings, std::string& problem) {
    const std::uint64_t key = keyOf(geometry, settings);
    lastKey_ = key;
    // A remembered tile that does not load into a mesh is not final: the search goes on to the
    // folders and then to a fresh bake.
    if (const auto tile = fromMemory(key)) {
        NavMesh mesh = loadNavTile(*tile, settings, problem);
        if (!mesh.empty()) {
            ++counts_.fromMemory;
            return mesh;
        }
    }
    // The bakes shipped with the game first (read only), then the ones this machine made.
    for (const fs::path& dir : {shipped_, dir_}) {
        const auto tile = read(fileIn(dir, key), key, geometry);
        if (!tile) continue;
        NavMesh mesh = loadNavTile(*tile, settings, problem);
        if (!mesh.empty()) {
            ++(dir == shipped_ ? counts_.shipped : counts_.fromDisk);
            // Kept in memory only after it has loaded, so the next request for this key needs no
            // disk access.
            keep(key, tile);
            return mesh;
        }
        log_("navigation cache: " + fileIn(dir, key).string() + " is damaged (" + problem + "); baking again");
    }
    auto tile = std::make_shared<NavTile>();
    if (!bakeNavTile(geometry, settings, *tile, problem)) return {};
    ++counts_.baked;
    NavMesh mesh = loadNavTile(*tile, settings, problem);
    // A fresh tile that does not load is neither remembered nor written, so the cache folder
    // receives only tiles that loaded once.
    if (mesh.empty()) return mesh;
    keep(key, tile);
    write(key, *tile);
    return mesh;
}

std::shared_ptr<const NavTile> NavBakeCache::fromMemory(std::uint64_t key) {
    for (auto it = memory_.begin(); it != memory_.end(); ++it) {
        if (it->first != key) continue;
        // splice relinks the node at the front without copying it or invalidating `it`. This keeps
        // the list in order of last use, which keep() relies on when it drops from the back.
        memory_.splice(memory_.begin(), memory_, it);
        return memory_.front().second;
    }
    return nullptr;
}

void NavBakeCache::keep(std::uint64_t key, std::shared_ptr<const NavTile> tile) {
    // bake() can arrive here with the key still in the list, when the remembered tile did not
    // load; removing it first keeps one entry per key.
    std::erase_if(memory_, [key](const auto& entry) { return entry.first == key; });
    memory_.emplace_front(key, std::move(tile));
    // At most one entry was added, so dropping one is enough: the 17th distinct key pushes out the
    // least recently used. Anyone still holding that tile's shared_ptr keeps it alive.
    if (memory_.size() > kMemoryEntries) memory_.pop_back();
}

std::shared_ptr<const NavTile> NavBakeCache::read(const fs::path& file, std::uint64_t key, const NavGeometry& geometry) {
    std::error_code ec;
    // No file is the ordinary miss and logs nothing; the lines below are for files that exist but
    // cannot be used.
    if (file.empty() || !fs::is_regular_file(file, ec)) return nullptr;
    auto damaged = [&](const std::string& why) -> std::shared_ptr<const NavTile> {
        log_("navigation cache: " + file.string() + " is damaged (" + why + "); baking again");
        return nullptr;
    };
    const std::uintmax_t length = fs::file_size(file, ec);
    if (ec) return damaged(ec.message());
    if (length > kLargestFile) return damaged("larger than any navigation tile");
    std::ifstream in(file, std::ios::binary);
    Header header;
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return damaged("cut short");
    if (header.magic != kMagic) return damaged("not a navigation cache file");
    // The file name already carries the key, so a mismatch here means a file whose name and
    // contents disagree. It gets its own message because its bytes may be intact.
    if (header.format != kFormat || header.key != key) {
        log_("navigation cache: " + file.string() +
             " was made for other ground or bake settings; baking again");
        return nullptr;
    }
    // Checked before header.size is used to allocate, so the vector is never larger than the file.
    // A file of 1040 bytes must state exactly 1000.
    if (header.size != length - sizeof header) return damaged("cut short or too long");
    auto tile = std::make_shared<NavTile>(static_cast<std::size_t>(header.size));
    if (!in.read(reinterpret_cast<char*>(tile->data()), static_cast<std::streamsize>(tile->size())))
        return damaged("cut short");
    if (checksumOf(*tile) != header.checksum) return damaged("its checksum does not match");
    // The box around the ground's vertices, for checking the tile against the geometry asked for;
    // the checksum only shows that the bytes match their header. Starting from infinities lets the
    // first vertex set both corners. Obstacles are not included.
    Vec3 low{INFINITY, INFINITY, INFINITY}, high{-INFINITY, -INFINITY, -INFINITY};
    const std::vector<float>& v = geometry.vertices();
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        low = {std::min(low.x, v[i]), std::min(low.y, v[i + 1]), std::min(low.z, v[i + 2])};
        high = {std::max(high.x, v[i]), std::max(high.y, v[i + 1]), std::max(high.z, v[i + 2])};
    }
    if (const std::string problem = navTileProblem(*tile, low, high); !problem.empty()) return damaged(problem);
    return tile;
}

void NavBakeCache::write(std::uint64_t key, const NavTile& tile) {
    const fs::path file = fileOf(key);
    if (file.empty()) return;
    // The process id keeps two running games from writing into the same partial file. It lies in
    // the same folder as the final file, so the rename does not cross file systems.
    const fs::path temp = file.string() + ".part-" + std::to_string(::getpid());
    auto fail = [&](const std::string& why) {
        // A separate error code, so that a failed removal does not replace the reason being
        // reported.
        std::error_code ignored;
        fs::remove(temp, ignored);
        log_("navigation cache: cannot write " + file.string() + " (" + why + "); the next run bakes again");
    };
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) return fail(ec.message());
    Header header;
    header.key = key;
    header.size = tile.size();
    header.checksum = checksumOf(tile);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return fail("cannot create " + temp.filename().string());
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(tile.data()), static_cast<std::streamsize>(tile.size()));
        // Closing flushes what is still buffered, so an error such as a full disk shows in the
        // stream's state before the rename, not after it.
        out.close();
        if (!out) return fail("the write did not complete");
    }
    fs::rename(temp, file, ec);
    if (ec) return fail(ec.message());
    // Reached only when the new file stands under its final name; each failure above returns
    // first.
    keptFilesChanged();
}

fs::path chooseCacheDir(const fs::path& given, const char* xdgCacheHome, const char* home) {
    if (!given.empty()) return given;
    // The XDG rules say a relative XDG_CACHE_HOME is invalid and must be ignored.
    if (xdgCacheHome && *xdgCacheHome && fs::path(xdgCacheHome).is_absolute())
        return fs::path(xdgCacheHome) / "ridgeline";
    // An empty HOME counts as unset; otherwise the result would be .cache/ridgeline relative to
    // the working directory.
    if (home && *home) return fs::path(home) / ".cache" / "ridgeline";
    return {};
}

}  // namespace platform
