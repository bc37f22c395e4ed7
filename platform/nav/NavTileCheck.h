// Reads a navigation tile's own counts before the navigation library trusts them: a cache file
// with a good checksum may still hold a tile that was forged or written by another build.
#pragma once

#include <string>

#include "platform/math/Math.h"
#include "platform/nav/NavMeshBaker.h"

namespace platform {

// The tile layout both navigation libraries write: a header, then the vertices, polygons,
// links, detail meshes, detail vertices, detail triangles, bounding-volume nodes and off-mesh
// links, each section of fixed-size records padded to 4 bytes.
namespace navtile {
inline constexpr int kMagic = 'D' << 24 | 'N' << 16 | 'A' << 8 | 'V';
inline constexpr int kVersion = 7;
inline constexpr int kVertsPerPolygon = 6;
inline constexpr std::size_t kHeaderSize = 100;
inline constexpr std::size_t kPolySize = 32;
inline constexpr std::size_t kLinkSize = 12;
inline constexpr std::size_t kDetailMeshSize = 12;
inline constexpr std::size_t kBvNodeSize = 16;
inline constexpr std::size_t kOffMeshSize = 36;
}  // namespace navtile

// What is wrong with the tile ("" when nothing): its header, each count against the tile's size,
// each polygon's and detail mesh's indices against the counts, and its bounds and vertices
// against the bake's bounds (`low` to `high`, the ground it was baked from).
std::string navTileProblem(const NavTile& tile, const Vec3& low, const Vec3& high);

}  // namespace platform
