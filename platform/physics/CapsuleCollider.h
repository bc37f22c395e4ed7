// A capsule collider: `center`, `radius`, `height` (end to end, caps included) and `direction`
// of its axis (0 = x, 1 = y, 2 = z, local). The height follows the scale along the axis, the
// radius the larger of the other two.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void setCenter(Vec3 center);
    void setRadius(float radius);
    void setHeight(float height);
    void setDirection(int axis);

    static void describe(Fields<CapsuleCollider>& f);

protected:
    CollisionShape scaledShape(Vec3 scale) const override;
    Vec3 localCenter() const override { return center_; }
    std::string localSizeProblem() const override;

private:
    Vec3 center_{0.f};
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace platform
