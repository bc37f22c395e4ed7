// The base of the collider components. A collider takes part in physics while it is enabled and
// its object is active: ray casts, sphere overlaps and trigger contacts. Its layer and tag are its
// object's; it follows the object's world placement and scale.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/CollisionWorld.h"

namespace platform {

class PhysicsWorld;

// A shape as physics places it: world sizes, world pose.
struct PlacedShape {
    CollisionShape shape;
    Pose pose;
};

class Collider : public Component {
public:
    // A trigger reports contacts (onTriggerContact on every component of both objects) and
    // blocks nothing; non-triggers meet triggers only.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);

    int layer() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    // Where physics has this collider now (computed from the transform, not cached).
    PlacedShape placedShape() const;
    // Why the sizes make no shape (a negative or zero size), or empty when they do.
    std::string sizeProblem() const;
    // Whether the collider takes part in physics: enabled, active and with a valid size.
    bool inWorld() const { return world_ != nullptr && sizeProblem().empty(); }

    void onEnable() final;
    void onDisable() final;

protected:
    // The shape at the given world scale, centred on the origin; and its centre in local units.
    virtual CollisionShape scaledShape(Vec3 scale) const = 0;
    virtual Vec3 localCenter() const = 0;
    // A sentence about bad local sizes, empty when they are fine.
    virtual std::string localSizeProblem() const = 0;
    // Derived setters call this; the next query or trigger pass rebuilds the shape.
    void shapeChanged();

    template <class T>
    static void describeCommon(Fields<T>& f) {
        f.field("isTrigger", &Collider::isTrigger_);
    }

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    BodyId body_ = kNoBody;
    std::size_t slot_ = 0;          // index in the world's list
    std::uint64_t order_ = 0;       // first registration order: the order overlaps report in
    std::uint64_t syncedVersion_ = 0;
    int syncedLayer_ = -1;
    CollisionShape syncedShape_;
    bool shapeDirty_ = true;
    bool triggerDirty_ = false;
    std::string reportedProblem_;  // the last bad size logged, so it is logged once
    bool isTrigger_ = false;
};

}  // namespace platform
