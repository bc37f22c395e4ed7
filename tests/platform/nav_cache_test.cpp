// The bake cache: a repeated bake comes from memory, a new run from the cache folder, and a
// damaged, stale or unwritable cache file costs one line and a fresh bake, never the mesh.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavBakeCache.h"
#include "platform/nav/NavWorld.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The scalar part comes first, so this is the identity rotation and the boxes stay square to the
// axes.
const Quat kNoTurn{1, 0, 0, 0};

// The ground box is centred half its height below zero, which puts its top at y = 0. The wall
// reaches 8 m either way from `wallX`: at -2 it covers x from -10 to 6, so the only way round is
// beyond x = 6.
NavGeometry yard(float wallX = -2) {
    NavGeometry g;
    g.addGroundBox({{0, -0.5f, 0}, kNoTurn}, {10, 0.5f, 10});
    g.addObstacle({{wallX, 1, 0}, kNoTurn}, {8, 1, 0.5f});
    return g;
}

// Bakes without the cache, as the reference that cached meshes are compared with. The reason for a
// failure is dropped, so a failed bake shows here only as an empty mesh.
NavMesh plainBake(const NavGeometry& g) {
    std::string problem;
    return bakeNavMesh(g, {}, problem);
}

// Start and end lie on opposite sides of the wall, so the path has to bend round its end; a mesh
// that lost the wall would give other points.
std::vector<Vec3> pathAcross(const NavMesh& mesh) { return mesh.findPath({0, 0, -6}, {0, 0, 6}); }

// A cache file: its header, then the tile (the navigation library's header first, then its
// vertices); the header's checksum is of the tile's bytes.
constexpr std::size_t kTileAt = 40;
// The checksum takes the eight bytes from 32 to 39, directly before the tile, so writing it
// changes no byte that it covers.
constexpr std::size_t kChecksumAt = 32;

// Writes `value` at `offset` and puts the checksum right again, as a forger would.
template <class T>
void forge(std::vector<char>& bytes, std::size_t offset, T value) {
    // A byte copy, because `offset` need not be aligned for T. It has to come before the hash
    // loop, and the caller must keep `offset` plus the value's size within `bytes`.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = kTileAt; i < bytes.size(); ++i) {
        // Plain char may be signed: a byte of 0x80 would then widen with all its upper bits set
        // and give another hash, hence the cast.
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 0x100000001b3ull;
    }
    std::memcpy(bytes.data() + kChecksumAt, &hash, sizeof hash);
}

// Where the tile's polygons start: after its header and its vertices (12 bytes each).
std::size_t polygonsAt(const std::vector<char>& bytes) {
    // The vertex count is a 32-bit number 28 bytes into the tile. With 8 vertices the polygons
    // would start at 40 + 100 + 96 = 236. The count must still be the true one here, so ask before
    // forging it.
    std::int32_t vertices = 0;
    std::memcpy(&vertices, bytes.data() + kTileAt + 28, sizeof vertices);
    return kTileAt + 100 + 12 * static_cast<std::size_t>(vertices);
}

class NavCache : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes running side by side out of each
        // other's folder.
        dir_ = fs::temp_directory_path() /
               ("ridgeline-navcache-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would turn a first bake into a disk
        // hit. It is not created again here: the cache has to make it.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Every cache made here reports into the same `lines_`, through a captured `this`, so no cache
    // may outlive the fixture.
    NavBakeCache cache(fs::path dir) {
        return NavBakeCache(std::move(dir), [this](const std::string& line) { lines_.push_back(line); });
    }
    NavMesh bakeWith(NavBakeCache& c, const NavGeometry& g, NavBakeSettings s = {}) {
        std::string problem;
        NavMesh mesh = c.bake(g, s, problem);
        EXPECT_FALSE(mesh.empty()) << problem;
        return mesh;
    }
    // A throwaway cache without a reporter, used only to work out the path. It holds for the
    // default yard with default settings baked into `dir_`, and for nothing else.
    fs::path fileOfYard() const { return NavBakeCache(dir_, nullptr).fileOf(NavBakeCache::keyOf(yard(), {})); }

    fs::path dir_;
    std::vector<std::string> lines_;
};

TEST_F(NavCache, RepeatedBakeComesFromMemoryAndANewRunFromDisk) {
    const NavMesh fresh = plainBake(yard());
    NavBakeCache first = cache(dir_);
    bakeWith(first, yard());
    const NavMesh again = bakeWith(first, yard());
    EXPECT_EQ(first.counts().baked, 1);
    EXPECT_EQ(first.counts().fromMemory, 1);
    EXPECT_EQ(pathAcross(again), pathAcross(fresh)) << "the kept mesh is the mesh";
    EXPECT_TRUE(fs::is_regular_file(fileOfYard()));

    // A second cache object has no meshes in memory, which stands in for a new run. The first is
    // still alive, so the file must have been written during the bake and not on destruction.
    NavBakeCache second = cache(dir_);
    const NavMesh loaded = bakeWith(second, yard());
    EXPECT_EQ(second.counts().fromDisk, 1);
    EXPECT_EQ(second.counts().baked, 0);
    EXPECT_EQ(pathAcross(loaded), pathAcross(fresh));
    // The path crosses only part of the mesh; the polygon count compares the whole of it.
    EXPECT_EQ(loaded.polygonCount(), fresh.polygonCount());
    EXPECT_TRUE(lines_.empty());
}

TEST_F(NavCache, OtherGeometryOrSettingsBakeAgain) {
    NavBakeCache c = cache(dir_);
    bakeWith(c, yard());
    bakeWith(c, yard(-1));  // the wall moved by a metre
    NavBakeSettings wide;
    wide.agentRadius = 0.6f;
    // The same ground as the first bake with a wider agent: a key made from the geometry alone
    // would hand back the first mesh from memory.
    const NavMesh w = bakeWith(c, yard(), wide);
    EXPECT_EQ(c.counts().baked, 3);
    EXPECT_EQ(c.counts().fromMemory, 0);
    EXPECT_EQ(w.settings().agentRadius, 0.6f);
    EXPECT_NE(NavBakeCache::keyOf(yard(), {}), NavBakeCache::keyOf(yard(), wide));
}

// Each case spoils a good file in one way and names the start of the line expected for it. The key
// byte at 16 lies in the header, outside the checksum, so that case gets past the checksum to the
// key check. The forged count 0x7fffff is the 8388607 in its message.
TEST_F(NavCache, DamagedOrStaleFileIsIgnoredWithALineAndWrittenAgain) {
    struct Case {
        const char* name;
        void (*spoil)(std::vector<char>& bytes);
        const char* says;
    } cases[] = {
        {"empty", [](std::vector<char>& b) { b.clear(); }, "is damaged (cut short)"},
        {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 2); }, "is damaged (cut short or too long)"},
        {"one byte changed", [](std::vector<char>& b) { b[b.size() - 7] ^= 0x5a; }, "is damaged (its checksum does not match)"},
        {"not ours", [](std::vector<char>& b) { b.assign(200, 'x'); }, "is damaged (not a navigation cache file)"},
        {"another key", [](std::vector<char>& b) { b[16] ^= 1; }, "was made for other ground or bake settings"},
        // Forged tiles whose checksum is good: their counts are read before the navigation
        // library trusts them.
        {"a vertex count past the tile",
         [](std::vector<char>& b) { forge(b, kTileAt + 28, std::int32_t{0x7fffff}); }, "is damaged (its tile's counts (6 polygons, 8388607 vertices) do not fit its"},
        {"a polygon corner past the vertices",
         [](std::vector<char>& b) { forge(b, polygonsAt(b) + 4, std::uint16_t{0xfffe}); }, "is damaged (its tile has a polygon whose corner is no vertex)"},
        {"bounds moved off the ground", [](std::vector<char>& b) { forge(b, kTileAt + 72, 500.0f); },
         "is damaged (its tile's bounds lie outside the ground"},
        {"a vertex off the ground", [](std::vector<char>& b) { forge(b, kTileAt + 100, -900.0f); },
         "is damaged (its tile has a vertex outside its bounds)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        lines_.clear();
        {
            NavBakeCache writer = cache(dir_);
            bakeWith(writer, yard());
        }
        std::vector<char> bytes;
        {
            std::ifstream in(fileOfYard(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        c.spoil(bytes);
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before the reader opens it. Truncating matters for the shortened cases, where the old
        // tail would otherwise remain.
        std::ofstream(fileOfYard(), std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

        // A new cache, because the writer would answer from memory and never look at the spoiled
        // file.
        NavBakeCache reader = cache(dir_);
        const NavMesh mesh = bakeWith(reader, yard());
        EXPECT_EQ(reader.counts().baked, 1);
        EXPECT_EQ(mesh.polygonCount(), plainBake(yard()).polygonCount());
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_[0].find(fileOfYard().string() + " " + c.says), std::string::npos) << lines_[0];

        NavBakeCache later = cache(dir_);
        bakeWith(later, yard());
        EXPECT_EQ(later.counts().fromDisk, 1) << "the file was written again";
    }
}

TEST_F(NavCache, AShippedBakeIsReadFirstAndOneThatNoLongerMatchesIsBakedAgain) {
    const fs::path shipped = dir_ / "shipped", mine = dir_ / "mine";
    {
        // The shipped folder is filled by an ordinary cache that has it as its own folder, so both
        // kinds of file have the same form and naming.
        NavBakeCache maker = cache(shipped);
        bakeWith(maker, yard());
    }
    const auto shippedFiles = [&] { return std::distance(fs::directory_iterator(shipped), fs::directory_iterator{}); };
    ASSERT_EQ(shippedFiles(), 1);

    NavBakeCache c = cache(mine);
    c.setShipped(shipped);
    const NavMesh fromShipped = bakeWith(c, yard());
    EXPECT_EQ(c.counts().shipped, 1);
    EXPECT_EQ(c.counts().baked, 0);
    EXPECT_EQ(pathAcross(fromShipped), pathAcross(plainBake(yard())));
    EXPECT_FALSE(fs::exists(mine)) << "a shipped bake is not copied into the cache";

    // The level changed since its bake shipped: its key finds nothing shipped, so it is baked
    // and kept in this machine's cache, and the shipped folder stays as it came.
    NavBakeCache changed = cache(mine);
    changed.setShipped(shipped);
    bakeWith(changed, yard(-1));
    EXPECT_EQ(changed.counts().shipped, 0);
    EXPECT_EQ(changed.counts().baked, 1);
    EXPECT_TRUE(fs::is_regular_file(NavBakeCache::fileIn(mine, NavBakeCache::keyOf(yard(-1), {}))));
    EXPECT_EQ(shippedFiles(), 1);

    // A damaged shipped bake costs a line and a bake, and is left alone.
    const fs::path file = NavBakeCache::fileIn(shipped, NavBakeCache::keyOf(yard(), {}));
    fs::resize_file(file, fs::file_size(file) / 2);
    // An unused folder, so that no good copy on disk can stand in for the damaged shipped file.
    NavBakeCache spoiled = cache(dir_ / "other");
    spoiled.setShipped(shipped);
    bakeWith(spoiled, yard());
    EXPECT_EQ(spoiled.counts().baked, 1);
    ASSERT_FALSE(lines_.empty());
    EXPECT_NE(lines_.back().find(file.string() + " is damaged"), std::string::npos) << lines_.back();
}

TEST_F(NavCache, UnwritableFolderCostsALineAndNotTheMesh) {
    fs::create_directories(dir_);
    // A regular file where a parent folder is needed blocks the write even for root, whom
    // permission bits would not stop.
    std::ofstream(dir_ / "plain-file") << "in the way";
    NavBakeCache c = cache(dir_ / "plain-file" / "cache");
    const NavMesh mesh = bakeWith(c, yard());
    EXPECT_GT(mesh.polygonCount(), 0);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("navigation cache: cannot write"), std::string::npos) << lines_[0];
    // The second bake is answered from memory, so the write is not tried again and no second line
    // appears.
    bakeWith(c, yard());
    EXPECT_EQ(c.counts().fromMemory, 1) << "memory still serves";
    EXPECT_EQ(lines_.size(), 1u);
}

// The rows go down the order of preference: the given folder, then the XDG one if it is an
// absolute path, then `.cache` under the home folder, and with none of these an empty path.
TEST(NavCacheDir, ChosenAsTheFolderRulesSay) {
    struct Case {
        const char* given;
        const char* xdg;
        const char* home;
        const char* dir;
    } cases[] = {
        {"/tmp/given", "/xdg", "/home/u", "/tmp/given"},
        {"", "/xdg", "/home/u", "/xdg/ridgeline"},
        {"", "relative", "/home/u", "/home/u/.cache/ridgeline"},
        {"", nullptr, "/home/u", "/home/u/.cache/ridgeline"},
        {"", "", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        EXPECT_EQ(chooseCacheDir(c.given, c.xdg, c.home), fs::path(c.dir));
    }
}

// The navigation world keeps its cache across scene reloads: the same level placed again is not
// baked again.
TEST(NavCacheInEngine, LevelPlacedAgainComesFromMemory) {
    EngineConfig config;
    config.assetsDir = std::string(RIDGELINE_TEST_DATA) + "/nav";
    Engine engine(config);
    const auto level = engine.loadTemplate("templates/Yard");
    ASSERT_TRUE(level);
    for (int i = 0; i < 3; ++i) {
        SceneObject* placed = engine.instantiate(*level);
        ASSERT_TRUE(placed);
        // The mesh is asked for only after a step with the level in place; the step after the
        // destroy runs with it gone, so each round starts without it.
        engine.step();
        EXPECT_FALSE(engine.service<NavWorld>().mesh().empty());
        engine.destroy(*placed);
        engine.step();
    }
    // Three rounds make three requests: one bake and two from memory. The steps without the level
    // add to none of these counts.
    const NavBakeCache::Counts& counts = engine.service<NavWorld>().cache().counts();
    EXPECT_EQ(counts.baked, 1);
    EXPECT_EQ(counts.fromMemory, 2);
    EXPECT_EQ(counts.fromDisk, 0);
}

}  // namespace
}  // namespace platform
