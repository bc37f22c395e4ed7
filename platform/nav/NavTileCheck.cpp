/*
 * Checks the raw bytes of a baked navigation tile and returns the first problem found as a
 * sentence, or an empty string. The checks build on each other: the header gives eight counts, the
 * counts give each section's offset, and the total must equal the tile's size. Only after that are
 * vertices, polygons, detail meshes and search nodes read through those offsets, so a check moved
 * ahead of the size comparison could read past the buffer.
 */
#include "platform/nav/NavTileCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

namespace platform {
namespace {

using namespace navtile;

// How far past the ground a tile's bounds may reach: the baker widens them by a cell and an
// agent's height.
constexpr float kBoundsSlack = 4.0f;

// Copies the bytes out, since an offset in a byte buffer need not be aligned for T. It does no
// range check: the caller must already know that offset + sizeof(T) fits the tile.
template <class T>
T at(const NavTile& tile, std::size_t offset) {
    T v;
    std::memcpy(&v, tile.data() + offset, sizeof v);
    return v;
}

// Rounds up to a multiple of 4: 13 becomes 16, 12 stays 12.
std::uint64_t align4(std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; }

// The isfinite test turns away NaN and infinity. With ground from 0 to 10, values from -4 to 14
// pass.
bool inside(float v, float low, float high) { return std::isfinite(v) && v >= low - kBoundsSlack && v <= high + kBoundsSlack; }

}  // namespace

std::string navTileProblem(const NavTile& tile, const Vec3& low, const Vec3& high) {
    if (tile.size() < kHeaderSize) return "its tile is cut short";
    if (at<int>(tile, 0) != kMagic || at<int>(tile, 4) != kVersion) return "its tile is not a navigation tile";
    // polyCount, vertCount, maxLinkCount, detailMeshCount, detailVertCount, detailTriCount,
    // bvNodeCount, offMeshConCount
    int count[8];
    for (int i = 0; i < 8; ++i) {
        count[i] = at<int>(tile, 24 + 4 * static_cast<std::size_t>(i));
        if (count[i] < 0) return "its tile holds a negative count";
    }
    const auto [polys, verts, links, details, detailVerts, detailTris, bvNodes, offMesh] =
        std::tuple{count[0], count[1], count[2], count[3], count[4], count[5], count[6], count[7]};
    // Offsets are summed in 64 bits because a count may be as large as an int allows, and 36 times
    // that would overflow 32 bits. With 4 vertices and 2 polygons, polygons start at 100 + 48 =
    // 148 and links at 148 + 64 = 212.
    const std::uint64_t vertsAt = kHeaderSize;
    const std::uint64_t polysAt = vertsAt + align4(12ull * std::uint64_t(verts));
    const std::uint64_t linksAt = polysAt + align4(kPolySize * std::uint64_t(polys));
    const std::uint64_t detailsAt = linksAt + align4(kLinkSize * std::uint64_t(links));
    const std::uint64_t detailVertsAt = detailsAt + align4(kDetailMeshSize * std::uint64_t(details));
    const std::uint64_t detailTrisAt = detailVertsAt + align4(12ull * std::uint64_t(detailVerts));
    const std::uint64_t bvAt = detailTrisAt + align4(4ull * std::uint64_t(detailTris));
    const std::uint64_t offMeshAt = bvAt + align4(kBvNodeSize * std::uint64_t(bvNodes));
    const std::uint64_t end = offMeshAt + align4(kOffMeshSize * std::uint64_t(offMesh));
    if (end != tile.size())
        return "its tile's counts (" + std::to_string(polys) + " polygons, " + std::to_string(verts) +
               " vertices) do not fit its " + std::to_string(tile.size()) + " bytes";
    // The loop below reads detail mesh p for polygon p, so the two counts must be equal.
    if (polys == 0 || details != polys) return "its tile's polygons and detail meshes do not match";

    float bounds[6];
    for (int i = 0; i < 6; ++i) bounds[i] = at<float>(tile, 72 + 4 * static_cast<std::size_t>(i));
    const float lows[3] = {low.x, low.y, low.z}, highs[3] = {high.x, high.y, high.z};
    for (int a = 0; a < 3; ++a)
        if (!inside(bounds[a], lows[a], highs[a]) || !inside(bounds[a + 3], lows[a], highs[a]) || bounds[a] > bounds[a + 3])
            return "its tile's bounds lie outside the ground it was baked from";
    // One loop covers both vertex arrays, the detail vertices following the polygon vertices.
    // Slack is applied again here, around the tile's own bounds.
    for (std::uint64_t v = 0; v < std::uint64_t(verts) + std::uint64_t(detailVerts); ++v) {
        const std::uint64_t offset = v < std::uint64_t(verts) ? vertsAt + 12 * v : detailVertsAt + 12 * (v - verts);
        for (int a = 0; a < 3; ++a)
            if (!inside(at<float>(tile, offset + 4 * static_cast<std::size_t>(a)), bounds[a], bounds[a + 3]))
                return "its tile has a vertex outside its bounds";
    }
    for (std::uint64_t p = 0; p < std::uint64_t(polys); ++p) {
        const std::uint64_t poly = polysAt + kPolySize * p;
        const int corners = at<std::uint8_t>(tile, poly + 30);
        if (corners < 3 || corners > kVertsPerPolygon) return "its tile has a polygon of " + std::to_string(corners) + " corners";
        for (int k = 0; k < corners; ++k)
            if (at<std::uint16_t>(tile, poly + 4 + 2 * static_cast<std::size_t>(k)) >= verts)
                return "its tile has a polygon whose corner is no vertex";
        const std::uint64_t detail = detailsAt + kDetailMeshSize * p;
        const std::uint64_t vertBase = at<std::uint32_t>(tile, detail), triBase = at<std::uint32_t>(tile, detail + 4);
        const int detailCount = at<std::uint8_t>(tile, detail + 8), triCount = at<std::uint8_t>(tile, detail + 9);
        // Both bases are widened to 64 bits before adding, so a base near the 32-bit limit cannot
        // wrap round to a small sum.
        if (vertBase + std::uint64_t(detailCount) > std::uint64_t(detailVerts) ||
            triBase + std::uint64_t(triCount) > std::uint64_t(detailTris))
            return "its tile has a detail mesh outside its detail vertices or triangles";
        // A detail corner counts through the polygon's own corners first, then its detail
        // vertices: 4 corners and 2 detail vertices allow 0 to 5.
        for (std::uint64_t t = triBase; t < triBase + std::uint64_t(triCount); ++t)
            for (int k = 0; k < 3; ++k)
                if (at<std::uint8_t>(tile, detailTrisAt + 4 * t + static_cast<std::size_t>(k)) >= corners + detailCount)
                    return "its tile has a detail triangle whose corner is no vertex";
    }
    // An index of zero or more names a polygon; a negative one tells how many nodes to skip, so it
    // may not exceed the node count.
    for (std::uint64_t n = 0; n < std::uint64_t(bvNodes); ++n) {
        const int index = at<int>(tile, bvAt + kBvNodeSize * n + 12);
        if (index >= polys || index < -bvNodes) return "its tile has a search node outside its polygons";
    }
    if (offMesh > 0) return "its tile has off-mesh links, which no bake of ours makes";
    return {};
}

}  // namespace platform
