// A capsule shorter than its diameter is a sphere.
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/SizeText.h"

namespace platform {

// Keeps a capsule's measures in local units and turns them into a radius, a half length without
// caps and an axis for physics. The setters store values unchecked and call shapeChanged();
// localSizeProblem() names the first value that breaks a rule.
void CapsuleCollider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = axis;
    shapeChanged();
}

CollisionShape CapsuleCollider::scaledShape(Vec3 scale) const {
    // Keeps the indexing of the scale in range even for a direction that localSizeProblem()
    // rejects.
    const int axis = std::clamp(direction_, 0, 2);
    const float along = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = radius_ * across;
    // Radius 0.5 and height 2 along y at scale (1,3,2) give r = 1 and a half length of 3 - 1 = 2.
    // A negative result becomes 0, which leaves a sphere.
    return CollisionShape::capsule(r, std::max(0.f, height_ * along * 0.5f - r), axis);
}

std::string CapsuleCollider::localSizeProblem() const {
    if (!std::isfinite(radius_) || !std::isfinite(height_) || !std::isfinite(center_.x) ||
        !std::isfinite(center_.y) || !std::isfinite(center_.z)) {
        return "radius, height or center is not finite";
    }
    if (radius_ <= 0) return "radius " + sizeText(radius_) + " is not above zero";
    // Zero passes, as a short capsule is still a sphere.
    if (height_ < 0) return "height " + sizeText(height_) + " is negative";
    if (direction_ < 0 || direction_ > 2) {
        return "direction " + std::to_string(direction_) + " is not 0 (x), 1 (y) or 2 (z)";
    }
    return {};
}

void CapsuleCollider::describe(Fields<CapsuleCollider>& f) {
    describeCommon(f);
    f.field("center", &CapsuleCollider::center_);
    f.field("radius", &CapsuleCollider::radius_);
    f.field("height", &CapsuleCollider::height_);
    f.field("direction", &CapsuleCollider::direction_);
}

RIDGELINE_COMPONENT(CapsuleCollider)

}  // namespace platform
