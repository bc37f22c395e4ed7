// The navigation mesh's side and its bake in a web page, on the navigation module's Recast and Detour.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/nav/NavBakeInput.h"
#include "platform/nav/NavMeshBaker.h"
#include "platform/nav/web/NavWebImpl.h"

namespace platform {
namespace {

// Turns walkable triangles and obstacle boxes into the bytes of one tile, and such bytes into a
// mesh that can be queried; the navigation module does the heavy work in both steps. bakeNavMesh()
// runs them in a row, while the tile between them is plain data that can be kept and loaded later.
// A failure is told as text in `problem`, with false or an empty mesh as the result. Loading also
// sets the lift, which is added to points going into queries and taken off the results.
constexpr int kMaxPathPolys = 512;
// 16,777,216 grid columns. At a cell size of 0.1, ground of 400 by 400 units (4000 × 4000) passes
// and 410 by 410 is refused.
constexpr int kMaxGridCells = 4096 * 4096;
constexpr std::size_t kTileHeaderSize = 100;  // a Detour tile starts with its header

// What each failed step of the bake means (the codes of ridgeline_nav_bake_tile, from -1 down).
constexpr const char* kBakeProblems[] = {
    "could not rasterise the ground",
    "could not build the compact heightfield",
    "could not erode the walkable area",
    "could not build polygons from the walkable area",
    "the marked ground has no walkable area (too small, too steep or all covered)",
    "the walkable area is too large or too detailed for one navigation tile",
};
// And of ridgeline_nav_load_tile.
constexpr const char* kLoadProblems[] = {
    "could not set up the navigation mesh",
    "could not set up navigation queries",
};

}  // namespace

unsigned NavMesh::Impl::findNearest(const float* p, const float* halfExtents, float* out) const {
    return ridgeline_nav_nearest(handle, p, halfExtents, out);
}

std::vector<Vec3> NavMesh::Impl::straightPath(PolyRef startRef, PolyRef endRef, const float* start,
                                              const float* end) const {
    std::vector<float> corners(kMaxPathPolys * 3);
    const int count = ridgeline_nav_path(handle, startRef, endRef, start, end, corners.data(), kMaxPathPolys);
    std::vector<Vec3> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back({corners[i * 3], corners[i * 3 + 1] - lift, corners[i * 3 + 2]});
    return out;
}

// The tile is cleared first, so a failed bake leaves it empty. The settings are checked before the
// cell sizes are divided by.
bool bakeNavTile(const NavGeometry& geometry, const NavBakeSettings& s, NavTile& tile, std::string& problem) {
    tile.clear();
    problem = checkBakeSettings(s);
    if (!problem.empty()) return false;
    if (geometry.empty()) {
        problem = "no walkable ground is marked";
        return false;
    }
    const std::vector<float>& v = geometry.vertices();
    float bmin[3] = {v[0], v[1], v[2]};
    float bmax[3] = {v[0], v[1], v[2]};
    for (std::size_t i = 3; i < v.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], v[i + k]);
            bmax[k] = std::max(bmax[k], v[i + k]);
        }
    }
    // The margin below and above gives even flat ground a volume: at y 0, with a cell height of
    // 0.2 and an agent height of 2, the range is -0.2 to 2.
    bmin[1] -= s.cellHeight;
    bmax[1] += s.agentHeight;
    // Rounds to the nearest whole cell: 10.3 units at a cell size of 0.25 are 41.2, so 41 cells.
    const int width = static_cast<int>((bmax[0] - bmin[0]) / s.cellSize + 0.5f);
    const int height = static_cast<int>((bmax[2] - bmin[2]) / s.cellSize + 0.5f);
    // Multiplied as long long, since the product of two large ints could overflow before the
    // comparison.
    if (static_cast<long long>(width) * height > kMaxGridCells) {
        problem = "the ground is too large for the cell size";
        return false;
    }
    // The grid numbers of the desktop bake, in the order the navigation module reads them.
    const float config[] = {
        s.cellSize, s.cellHeight, s.maxSlope,
        std::ceil(s.agentHeight / s.cellHeight), std::floor(s.maxClimb / s.cellHeight),
        std::ceil(s.agentRadius / s.cellSize), std::floor(12.f / s.cellSize),
        1.3f, 8 * 8, 20 * 20, 6, 6.f * s.cellSize, s.cellHeight,
        bmin[0], bmin[1], bmin[2], bmax[0], bmax[1], bmax[2],
        static_cast<float>(width), static_cast<float>(height),
        s.agentHeight, s.agentRadius, s.maxClimb};
    // One flat stream for the outlines: a footprint of four points takes 3 + 12 = 15 floats.
    std::vector<float> obstacles;
    int outlines = 0;
    for (const NavObstacleBox& box : geometry.obstacles()) {
        float ymin = 0;
        float ymax = 0;
        const std::vector<float> outline = obstacleFootprint(box, ymin, ymax);
        // Fewer than 9 floats is fewer than three points, which encloses no area. Skipped boxes
        // are not counted, so `outlines` matches the stream.
        if (outline.size() < 9) continue;
        obstacles.insert(obstacles.end(), {static_cast<float>(outline.size() / 3), ymin, ymax});
        obstacles.insert(obstacles.end(), outline.begin(), outline.end());
        ++outlines;
    }
    unsigned char* bytes = nullptr;
    int size = 0;
    const int code = ridgeline_nav_bake_tile(config, v.data(), static_cast<int>(v.size() / 3),
                                             geometry.triangles().data(),
                                             static_cast<int>(geometry.triangles().size() / 3),
                                             obstacles.data(), outlines, &bytes, &size);
    if (code != 0) {
        // Maps -1 to entry 0, so -5 gives the text about no walkable area. Codes outside the
        // table, positive ones included, get the general text.
        const int step = -code - 1;
        problem = step >= 0 && step < static_cast<int>(std::size(kBakeProblems)) ? kBakeProblems[step]
                                                                                : "the navigation module failed";
        return false;
    }
    tile.assign(bytes, bytes + size);
    // The bytes were malloc'd by the module, so they are released with free once copied.
    std::free(bytes);
    return true;
}

// The settings must be those of the bake, because the cell height decides the lift. On success
// `problem` is left as it was.
NavMesh loadNavTile(const NavTile& tile, const NavBakeSettings& settings, std::string& problem) {
    const std::string bad = checkBakeSettings(settings);
    if (!bad.empty()) {
        problem = bad;
        return {};
    }
    // The upper bound keeps the cast of the size to int below from overflowing.
    if (tile.size() < kTileHeaderSize || tile.size() > static_cast<std::size_t>(INT32_MAX)) {
        problem = "the navigation tile is cut short";
        return {};
    }
    int polygons = 0;
    const int handle = ridgeline_nav_load_tile(tile.data(), static_cast<int>(tile.size()), &polygons);
    if (handle <= 0) {
        const int step = -handle - 1;
        problem = step >= 0 && step < static_cast<int>(std::size(kLoadProblems)) ? kLoadProblems[step]
                                                                                : "the navigation module failed";
        return {};
    }
    // Takes the handle before the polygon check, so that the early return there frees the mesh
    // through the destructor.
    auto impl = std::make_unique<NavMesh::Impl>();
    impl->handle = handle;
    if (polygons == 0) {
        problem = "the navigation tile holds no walkable area";
        return {};
    }
    impl->settings = settings;
    impl->polygons = polygons;
    impl->lift = 0.5f * settings.cellHeight;
    return NavMesh(std::move(impl));
}

NavMesh bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings, std::string& problem) {
    NavTile tile;
    if (!bakeNavTile(geometry, settings, tile, problem)) return {};
    return loadNavTile(tile, settings, problem);
}

}  // namespace platform
