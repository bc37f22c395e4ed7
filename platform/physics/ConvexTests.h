// The general tests for two convex shapes, by iterative search (a distance search and a
// continuous cast): the fallback for the pairs ShapeTests has no closed form for, and the
// reference its closed forms are checked against.
#pragma once

#include "platform/physics/CollisionShape.h"

namespace platform {

// True when the shapes share a point, to within the search's tolerance.
bool convexShapesTouch(const CollisionShape& a, const Pose& pa, const CollisionShape& b, const Pose& pb);

// Whether `a`, moving (and turning) from `from` to `to`, touches the resting `b` on the way.
bool convexSweepTouches(const CollisionShape& a, const Pose& from, const Pose& to,
                        const CollisionShape& b, const Pose& pb);

}  // namespace platform
