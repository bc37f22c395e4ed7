// Bakes a navigation mesh from ground triangles and obstacle boxes with Recast, in one tile.
#pragma once

#include <string>

#include "platform/nav/NavBakeSettings.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"

namespace platform {

// An empty mesh and a sentence in `problem` when nothing walkable comes out or the input is bad.
NavMesh bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings,
                    std::string& problem);

}  // namespace platform
