// A sphere collider: `center` in local units and `radius`, scaled by the largest axis of the
// object's scale.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    float radius() const { return radius_; }
    void setCenter(Vec3 center);
    void setRadius(float radius);

    static void describe(Fields<SphereCollider>& f);

protected:
    CollisionShape scaledShape(Vec3 scale) const override;
    Vec3 localCenter() const override { return center_; }
    std::string localSizeProblem() const override;

private:
    Vec3 center_{0.f};
    float radius_ = 0.5f;
};

}  // namespace platform
