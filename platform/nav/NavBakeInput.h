// What every navigation bake checks and cuts from its input, whichever library bakes it.
#pragma once

#include <string>
#include <vector>

#include "platform/nav/NavBakeSettings.h"
#include "platform/nav/NavGeometry.h"

namespace platform {

// Empty when the settings can be baked with; otherwise what is wrong with them.
std::string checkBakeSettings(const NavBakeSettings& s);

// The outline of a box seen from above (x, 0, z triples of the convex hull of its corners) and
// the heights it spans.
std::vector<float> obstacleFootprint(const NavObstacleBox& box, float& ymin, float& ymax);

}  // namespace platform
