// A box collider: `center` and `size` in the object's local units. The size may change at run
// time and holds from the next query on.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    Vec3 size() const { return size_; }
    void setCenter(Vec3 center);
    void setSize(Vec3 size);

    static void describe(Fields<BoxCollider>& f);

protected:
    CollisionShape scaledShape(Vec3 scale) const override;
    Vec3 localCenter() const override { return center_; }
    std::string localSizeProblem() const override;

private:
    Vec3 center_{0.f};
    Vec3 size_{1.f};
};

}  // namespace platform
