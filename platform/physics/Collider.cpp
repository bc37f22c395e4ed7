// Registration with the physics world follows the component's life: in while enabled and
// active, out otherwise.
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

// Only marks the change: PhysicsWorld::sync() hands it to the body before the next query or
// trigger pass, and changed_ is what makes sync() look at the flag.
void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    triggerDirty_ = true;
    if (world_) world_->changed_ = true;
}

void Collider::shapeChanged() {
    shapeDirty_ = true;
    if (world_) world_->changed_ = true;
}

int Collider::layer() const { return object().layer(); }

const std::string& Collider::tag() const { return object().tag(); }

bool Collider::compareTag(std::string_view tag) const { return object().compareTag(tag); }

PlacedShape Collider::placedShape() const {
    const Transform& t = transform();
    // A mirrored scale of -2 sizes the shape like 2, while the centre below still goes through the
    // signed transform.
    const Vec3 scale = glm::abs(t.lossyScale());
    return {scaledShape(scale), Pose{t.transformPoint(localCenter()), t.rotation()}};
}

std::string Collider::sizeProblem() const {
    std::string problem = localSizeProblem();
    if (!problem.empty()) return problem;
    const Vec3 s = transform().lossyScale();
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) return "its scale is not finite";
    const CollisionShape shape = scaledShape(glm::abs(s));
    // A box may lose one dimension and live on as a plate: half extents (1, 0, 1) count one zero
    // and pass, (1, 0, 0) count two and do not.
    const bool flat = shape.kind == ShapeKind::Box
                          ? (shape.halfExtents.x == 0) + (shape.halfExtents.y == 0) + (shape.halfExtents.z == 0) > 1
                          : shape.radius <= 0;
    return flat ? "its object's scale shrinks it to nothing" : std::string{};
}

void Collider::onEnable() { engine().service<PhysicsWorld>().add(*this); }

void Collider::onDisable() {
    // world_ is already null when the physics world was destroyed first.
    if (world_) world_->remove(*this);
}

}  // namespace platform
