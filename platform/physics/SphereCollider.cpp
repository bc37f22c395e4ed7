// Spheres stay round under a non-uniform scale: the largest axis wins.
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/SizeText.h"

namespace platform {

// Holds the sphere's local center and radius for the Collider base. The setters store any value
// and then call shapeChanged(); a bad size is not refused there but put into words by
// localSizeProblem().
void SphereCollider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

CollisionShape SphereCollider::scaledShape(Vec3 scale) const {
    // Radius 0.5 under scale (1, 3, 2) gives 1.5.
    return CollisionShape::sphere(radius_ * std::max({scale.x, scale.y, scale.z}));
}

std::string SphereCollider::localSizeProblem() const {
    // Must come before the sign test: a NaN radius compares false with zero and would pass it.
    if (!std::isfinite(radius_) || !std::isfinite(center_.x) || !std::isfinite(center_.y) ||
        !std::isfinite(center_.z)) {
        return "radius " + sizeText(radius_) + " or center " + sizeText(center_) + " is not finite";
    }
    if (radius_ <= 0) return "radius " + sizeText(radius_) + " is not above zero";
    return {};
}

void SphereCollider::describe(Fields<SphereCollider>& f) {
    describeCommon(f);
    f.field("center", &SphereCollider::center_);
    f.field("radius", &SphereCollider::radius_);
}

RIDGELINE_COMPONENT(SphereCollider)

}  // namespace platform
