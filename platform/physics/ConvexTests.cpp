/*
 * Answers whether two convex shapes touch, at rest or while one of them moves, by means of
 * Bullet's iterative searches. Both functions build Bullet shapes from our descriptions for the
 * length of one call, so no state is kept between calls and no collision world is needed. The
 * resting test measures the gap between the shapes, while the sweep casts one against the other
 * and notes only whether anything was hit.
 */
#include "platform/physics/ConvexTests.h"

#include <variant>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace platform {
namespace {

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }

btTransform toBt(const Pose& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                       toBt(p.position));
}

// The library's shape for ours, built in place.
class ConvexShape {
public:
    explicit ConvexShape(const CollisionShape& s) {
        switch (s.kind) {
            case ShapeKind::Box: shape_.emplace<btBoxShape>(toBt(s.halfExtents)); break;
            case ShapeKind::Sphere: shape_.emplace<btSphereShape>(s.radius); break;
            case ShapeKind::Capsule:
                if (s.axis == 0)
                    shape_.emplace<btCapsuleShapeX>(s.radius, 2 * s.halfSegment);
                else if (s.axis == 2)
                    shape_.emplace<btCapsuleShapeZ>(s.radius, 2 * s.halfSegment);
                else
                    shape_.emplace<btCapsuleShape>(s.radius, 2 * s.halfSegment);
                break;
        }
    }
    btConvexShape* get() {
        return std::visit([](auto& s) -> btConvexShape* { return &s; }, shape_);
    }

private:
    // The box shape has no default constructor, so the variant starts with an empty box that the
    // constructor body replaces.
    std::variant<btBoxShape, btSphereShape, btCapsuleShape, btCapsuleShapeX, btCapsuleShapeZ> shape_{
        btBoxShape(btVector3(0, 0, 0))};
};

struct SweepHit final : btCollisionWorld::ConvexResultCallback {
    bool touched = false;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        touched = true;
        m_closestHitFraction = r.m_hitFraction;
        // Returning the fraction tells the cast to ignore anything later on the way.
        return r.m_hitFraction;
    }
};

}  // namespace

bool convexShapesTouch(const CollisionShape& a, const Pose& pa, const CollisionShape& b, const Pose& pb) {
    ConvexShape sa(a);
    ConvexShape sb(b);
    const btTransform ta = toBt(pa);
    const btTransform tb = toBt(pb);
    // On the shapes' cores, margins added back: a yes/no answer needs no penetration depth.
    btGjkEpaSolver2::sResults result;
    // Distance() gives false when the cores themselves overlap and there is no gap to measure,
    // which counts as a touch.
    if (!btGjkEpaSolver2::Distance(sa.get(), ta, sb.get(), tb, tb.getOrigin() - ta.getOrigin(), result))
        return true;
    // A sphere's core is its centre and its margin the radius: two spheres of radius 1 with
    // centres 1.9 apart have a core distance of 1.9, within 2, and touch.
    return result.distance <= sa.get()->getMargin() + sb.get()->getMargin();
}

bool convexSweepTouches(const CollisionShape& a, const Pose& from, const Pose& to,
                        const CollisionShape& b, const Pose& pb) {
    ConvexShape sa(a);
    ConvexShape sb(b);
    btCollisionObject other;
    other.setCollisionShape(sb.get());
    other.setWorldTransform(toBt(pb));
    SweepHit hit;
    btCollisionWorld::objectQuerySingle(sa.get(), toBt(from), toBt(to), &other, sb.get(),
                                        other.getWorldTransform(), hit, 0);
    return hit.touched;
}

}  // namespace platform
