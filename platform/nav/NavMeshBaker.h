// Bakes a navigation mesh from ground triangles and obstacle boxes with Recast, in one tile.
#pragma once

#include <string>
#include <vector>

#include "platform/nav/NavBakeSettings.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"

namespace platform {

// A baked mesh in the form it is kept in: the bytes of its one tile.
using NavTile = std::vector<unsigned char>;

// An empty mesh and a sentence in `problem` when nothing walkable comes out or the input is bad.
NavMesh bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings,
                    std::string& problem);

// The two halves of bakeNavMesh: the bake itself, which fills `tile` (false and a sentence in
// `problem` as above), and loading a tile into a mesh with its queries (an empty mesh and a
// sentence when the bytes are not a tile).
bool bakeNavTile(const NavGeometry& geometry, const NavBakeSettings& settings, NavTile& tile,
                 std::string& problem);
NavMesh loadNavTile(const NavTile& tile, const NavBakeSettings& settings, std::string& problem);

}  // namespace platform
