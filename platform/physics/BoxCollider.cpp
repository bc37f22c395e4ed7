// Box sizes are full side lengths; physics works with half extents.
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/physics/SizeText.h"

namespace platform {

// Keeps a box's centre and size in local units and builds the scaled shape from them. The setters
// store values unchecked and call shapeChanged(); localSizeProblem() judges them and returns an
// empty string when they are usable.
void BoxCollider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}

void BoxCollider::setSize(Vec3 size) {
    size_ = size;
    shapeChanged();
}

// Size (2,1,4) at scale (1,2,1) gives half extents (1,1,2).
CollisionShape BoxCollider::scaledShape(Vec3 scale) const { return CollisionShape::box(size_ * scale * 0.5f); }

std::string BoxCollider::localSizeProblem() const {
    const Vec3 s = size_;
    // Comes first because comparisons with NaN are false and would pass below.
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z) || !std::isfinite(center_.x) ||
        !std::isfinite(center_.y) || !std::isfinite(center_.z)) {
        return "size " + sizeText(s) + " or center " + sizeText(center_) + " is not finite";
    }
    if (s.x < 0 || s.y < 0 || s.z < 0) return "size " + sizeText(s) + " has a negative side";
    // One zero side, a flat plate, is allowed.
    if ((s.x == 0) + (s.y == 0) + (s.z == 0) > 1) return "size " + sizeText(s) + " has more than one zero side";
    return {};
}

void BoxCollider::describe(Fields<BoxCollider>& f) {
    describeCommon(f);
    f.field("center", &BoxCollider::center_);
    f.field("size", &BoxCollider::size_);
}

RIDGELINE_COMPONENT(BoxCollider)

}  // namespace platform
