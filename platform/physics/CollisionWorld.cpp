// Bullet keeps the solid bodies in its dynamic AABB tree; the exact tests of ShapeTests decide ray
// and sphere queries and trigger touches, and the general convex tests the sweeps they cannot answer.
// Triggers stay out of the tree in a list of their own: most of them are shots that move every
// frame, and re-inserting a leaf per shot per frame cost more than all the searches it saved.
#include "platform/physics/CollisionWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <glm/geometric.hpp>

#include "platform/physics/ConvexTests.h"
#include "platform/physics/ShapeTests.h"

namespace platform {
namespace {

// An infinite length passes raycast's checks; clamping to this keeps the ray's end point finite.
constexpr float kMaxRayLength = 1e6f;

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }

// Quat is written w first, while btQuaternion takes x, y, z, w, so the components are passed by
// name.
btTransform toBt(const Pose& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                       toBt(p.position));
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool finite(const Pose& p) {
    return finite(p.position) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) &&
           std::isfinite(p.rotation.z) && std::isfinite(p.rotation.w);
}

bool finite(const CollisionShape& s) {
    return finite(s.halfExtents) && std::isfinite(s.radius) && std::isfinite(s.halfSegment);
}

// Bullet's capsule height leaves out the caps: radius 0.5 and halfSegment 0.5 pass a height of 1
// for a capsule 2 long end to end. The plain btCapsuleShape lies along y, so an axis other than 0
// or 2 ends up there.
std::unique_ptr<btConvexShape> makeShape(const CollisionShape& s) {
    switch (s.kind) {
        case ShapeKind::Box: return std::make_unique<btBoxShape>(toBt(s.halfExtents));
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(s.radius);
        case ShapeKind::Capsule:
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2 * s.halfSegment);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2 * s.halfSegment);
            return std::make_unique<btCapsuleShape>(s.radius, 2 * s.halfSegment);
    }
    return nullptr;
}

// Positions count as equal within about 1e-5 units. The absolute value is needed because q and -q
// are the same rotation yet have a dot product near -1.
bool samePose(const Pose& a, const Pose& b) {
    const Vec3 d = a.position - b.position;
    return glm::dot(d, d) < 1e-10f && std::abs(glm::dot(a.rotation, b.rotation)) > 1.f - 1e-7f;
}

}  // namespace

// The Bullet object points at `shape` and, through its user pointer, back at this Body. A Body
// must therefore keep its address, which is why the map holds it by unique_ptr.
struct Body {
    BodyId id = kNoBody;
    BodyDesc desc;
    Pose previous;  // where a trigger's sweep starts
    Aabb bounds;    // of the shape where it is now
    bool fresh = true;  // not yet through a trigger pass: no sweep from where it was added
    std::unique_ptr<btConvexShape> shape;
    btCollisionObject object;
};

// Member order matters: the dispatcher, broad phase and world keep pointers to the members above
// them, and `bodies` is destroyed before the world.
struct CollisionWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btNullPairCache pairs;  // pairs are never read: queries walk the tree themselves
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::unordered_map<BodyId, std::unique_ptr<Body>> bodies;
    std::vector<Body*> triggers;  // in ascending id, out of the tree
    std::uint32_t triggerLayers = 0;  // every layer bit some trigger has (a superset after removals)
    BodyId nextId = 1;

    // Deferred mode stops the tree from searching for overlapping pairs at each insert or move,
    // work whose results would go unread.
    Impl() { broadphase.m_deferedcollide = true; }

    // Solid bodies leave the world here because `bodies` is destroyed before `world`, whose own
    // destructor would otherwise walk pointers to dead objects.
    ~Impl() {
        for (auto& [id, body] : bodies)
            if (!body->desc.trigger) world.removeCollisionObject(&body->object);
    }

    Body* find(BodyId id) const {
        const auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : it->second.get();
    }

    // Brings the bounds, the Bullet transform and the tree leaf in line with `desc`, so callers
    // update `desc` first. The leaf's box is computed from the Bullet shape, which setShape must
    // therefore swap before calling this.
    void place(Body& b) {
        b.bounds = shapeBounds(b.desc.shape, b.desc.pose);
        b.object.setWorldTransform(toBt(b.desc.pose));
        if (!b.desc.trigger) world.updateSingleAabb(&b.object);
    }

    // Into the tree (a solid body) or the trigger list, as the body is now.
    void enter(Body& b) {
        if (!b.desc.trigger) {
            // The transform goes in before the object does, since adding it computes the leaf's
            // box from it.
            b.object.setWorldTransform(toBt(b.desc.pose));
            world.addCollisionObject(&b.object, static_cast<int>(b.desc.layerBits), -1);
            return;
        }
        // A new body has the highest id and lands at the end; the search matters for an older body
        // that setTrigger turns into a trigger.
        const auto at = std::lower_bound(triggers.begin(), triggers.end(), b.id,
                                         [](const Body* t, BodyId id) { return t->id < id; });
        triggers.insert(at, &b);
        triggerLayers |= b.desc.layerBits;
    }

    // Looks where `desc.trigger` says the body is, so it has to run before that flag changes.
    void leave(Body& b) {
        if (!b.desc.trigger) {
            world.removeCollisionObject(&b.object);
            return;
        }
        const auto at = std::lower_bound(triggers.begin(), triggers.end(), b.id,
                                         [](const Body* t, BodyId id) { return t->id < id; });
        if (at != triggers.end() && *at == &b) triggers.erase(at);
    }

    // The triggers a query with this filter would look at, if any might pass it.
    bool triggersMayPass(const QueryFilter& f) const {
        // A stale bit in `triggerLayers` costs at most a needless scan; it cannot hide a trigger,
        // and `passes` still checks each one.
        return f.hitTriggers && (triggerLayers & f.mask) != 0 && !triggers.empty();
    }
};

namespace {

// Valid for the tree's proxies because `add` stores the Body as the user pointer before the object
// enters the tree.
Body* bodyOf(const btBroadphaseProxy* proxy) {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return static_cast<Body*>(obj->getUserPointer());
}

bool passes(const Body& b, const QueryFilter& f) {
    return (b.desc.layerBits & f.mask) != 0 && (f.hitTriggers || !b.desc.trigger);
}

// Keeps the nearest hit over the tree's leaves and the trigger list alike. `reach` shrinks to the
// best distance so far, so later exact tests look no farther than that.
struct RayVisitor final : btBroadphaseRayCallback {
    Vec3 origin;
    Vec3 dir;
    QueryFilter filter;
    std::optional<BodyHit> best;
    std::uint64_t bestOrder = 0;
    float reach;

    RayVisitor(Vec3 o, Vec3 d, float length, QueryFilter f)
        : origin(o), dir(d), filter(f), reach(length) {
        for (int i = 0; i < 3; ++i) {
            // Bullet's box test multiplies by the inverse direction; 1e30 stands in for infinity
            // where a component is zero.
            m_rayDirectionInverse[i] = d[i] == 0.f ? btScalar(1e30) : btScalar(1) / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction is a unit vector, so the ray parameter is a distance and the limit is
        // simply the length.
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        consider(*bodyOf(proxy));
        return true;
    }

    void consider(const Body& b) {
        if (!passes(b, filter)) return;
        const auto hit = raycastShape(b.desc.shape, b.desc.pose, origin, dir, reach);
        if (!hit) return;
        // At equal distance the lower `order` wins, so the answer does not depend on the order of
        // the tree walk: of two hits at 3.0 with orders 7 and 4, order 4 is kept whichever comes
        // first.
        const bool nearer = !best || hit->distance < best->distance ||
                            (hit->distance == best->distance && b.desc.order < bestOrder);
        if (nearer) {
            best = BodyHit{b.id, b.desc.user, origin + dir * hit->distance, hit->normal,
                           hit->distance};
            bestOrder = b.desc.order;
            reach = hit->distance;
        }
    }
};

// Gathers candidates in tree order without filtering; callers apply the exact tests and their own
// ordering.
struct Collect final : btBroadphaseAabbCallback {
    std::vector<Body*>& found;
    explicit Collect(std::vector<Body*>& out) : found(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(bodyOf(proxy));
        return true;
    }
};

bool overlapping(const Body& a, const Body& b) {
    return shapesTouch(a.desc.shape, a.desc.pose, b.desc.shape, b.desc.pose);
}

// The closed form answers when it can; an empty result means it has none for this pair, and the
// iterative cast decides. `other` is taken as resting at its current pose, even if it moved too.
bool sweptInto(const Body& mover, const Body& other) {
    const CollisionShape& shape = mover.desc.shape;
    if (const auto closed = slideTouches(shape, mover.previous, mover.desc.pose, other.desc.shape, other.desc.pose))
        return *closed;
    return convexSweepTouches(shape, mover.previous, mover.desc.pose, other.desc.shape, other.desc.pose);
}

// Whether a trigger that moved less than its own length along the way covers the path of its
// centre with its shapes at the two ends: then nothing it passes through is missed unswept.
bool coversItsPath(const Body& t) {
    const Vec3 d = t.desc.pose.position - t.previous.position;
    const float len = glm::length(d);
    // Avoids dividing by zero below. A trigger that only turned counts as covered and is not
    // swept.
    if (len == 0.f) return true;
    const Vec3 dir = d / len;
    const float here = halfChord(t.desc.shape, t.desc.pose, dir);
    // A shot flies without turning: its chord is the same at both ends.
    const float there = t.previous.rotation == t.desc.pose.rotation ? here : halfChord(t.desc.shape, t.previous, dir);
    // A sphere of radius 0.5 that moved 0.9 is covered, since 0.9 <= 0.5 + 0.5; one that moved 1.1
    // has a gap between its ends and needs the sweep.
    return len <= there + here;
}

// Whether the box `from`, sliding (and growing or shrinking) into `to`, meets `b` on the way.
bool slideBoundsMeet(const Aabb& from, const Aabb& to, const Aabb& b) {
    // Treats the slide as a point, the box's centre, crossing `b` grown by the box's half size.
    // The larger half size of the two ends is used, so the test may let through a near miss but
    // does not lose a meeting. With half size 0.5, a slide from x = 0 to 10 and `b` from 4 to 5,
    // the grown slab is 3.5 to 5.5 and the centre is inside it from 0.35 to 0.55 of the way.
    const Vec3 start = (from.min + from.max) * 0.5f;
    const Vec3 d = (to.min + to.max) * 0.5f - start;
    const Vec3 half = glm::max(from.max - from.min, to.max - to.min) * 0.5f;
    float enter = 0.f;
    float leave = 1.f;
    for (int i = 0; i < 3; ++i) {
        const float lo = b.min[i] - half[i];
        const float hi = b.max[i] + half[i];
        // With no movement on this axis there is nothing to divide by: the centre is either within
        // the slab all the way or never.
        if (d[i] == 0.f) {
            if (start[i] < lo || start[i] > hi) return false;
            continue;
        }
        float t1 = (lo - start[i]) / d[i];
        float t2 = (hi - start[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        // The box must be inside all the slabs at the same moment. Starting from 0 and 1 also
        // rules out meetings before the start or past the end.
        if (enter > leave) return false;
    }
    return true;
}

Aabb merge(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

// Boxes that only share a face count as meeting.
bool intersects(const Aabb& a, const Aabb& b) {
    return glm::all(glm::lessThanEqual(a.min, b.max)) && glm::all(glm::lessThanEqual(b.min, a.max));
}

}  // namespace

CollisionWorld::CollisionWorld() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because Impl is incomplete in the header and unique_ptr needs the whole type to
// delete it.
CollisionWorld::~CollisionWorld() = default;
// Bodies stay where they are in memory, since only the Impl pointer moves. The source is left
// without an Impl and may only be destroyed or assigned to.
CollisionWorld::CollisionWorld(CollisionWorld&&) noexcept = default;
CollisionWorld& CollisionWorld::operator=(CollisionWorld&&) noexcept = default;

BodyId CollisionWorld::add(const BodyDesc& desc) {
    if (!finite(desc.pose) || !finite(desc.shape)) return kNoBody;
    auto body = std::make_unique<Body>();
    // Counting up from 1 keeps ids unique and clear of kNoBody, which is 0.
    body->id = impl_->nextId++;
    body->desc = desc;
    body->previous = desc.pose;
    body->bounds = shapeBounds(desc.shape, desc.pose);
    body->shape = makeShape(desc.shape);
    // Shape and user pointer are set before `enter`, because the tree needs the shape for the
    // leaf's box and queries follow the pointer back.
    body->object.setCollisionShape(body->shape.get());
    body->object.setUserPointer(body.get());
    impl_->enter(*body);
    const BodyId id = body->id;
    impl_->bodies.emplace(id, std::move(body));
    return id;
}

void CollisionWorld::remove(BodyId id) {
    const auto it = impl_->bodies.find(id);
    if (it == impl_->bodies.end()) return;
    // Goes first, while the body is alive: the tree and the trigger list hold raw pointers to it.
    impl_->leave(*it->second);
    impl_->bodies.erase(it);
}

bool CollisionWorld::setPose(BodyId id, const Pose& pose) {
    Body* b = impl_->find(id);
    if (!b || !finite(pose)) return false;
    b->desc.pose = pose;
    // Until its first trigger pass a body's sweep start follows it, so placing it after `add` does
    // not sweep it from where it was added.
    if (b->fresh) b->previous = pose;
    impl_->place(*b);
    return true;
}

void CollisionWorld::setShape(BodyId id, const CollisionShape& shape) {
    Body* b = impl_->find(id);
    if (!b || !finite(shape)) return;
    auto fresh = makeShape(shape);
    // The object is pointed at the new shape before the old one is freed by the assignment below.
    b->object.setCollisionShape(fresh.get());
    b->shape = std::move(fresh);
    b->desc.shape = shape;
    impl_->place(*b);
}

void CollisionWorld::setLayerBits(BodyId id, std::uint32_t bits) {
    Body* b = impl_->find(id);
    if (!b) return;
    b->desc.layerBits = bits;
    if (b->desc.trigger) impl_->triggerLayers |= bits;
    // Only bodies in the tree have a proxy. A trigger has none and hands its bits over in `enter`
    // if it becomes solid.
    if (auto* proxy = b->object.getBroadphaseHandle()) proxy->m_collisionFilterGroup = static_cast<int>(bits);
}

void CollisionWorld::setTrigger(BodyId id, bool trigger) {
    Body* b = impl_->find(id);
    if (!b || b->desc.trigger == trigger) return;
    // Leave, flip, enter: both calls read the flag to choose between the tree and the list.
    impl_->leave(*b);
    b->desc.trigger = trigger;
    impl_->enter(*b);
    // Handled like a newly added body, so the next pass does not sweep it from an old pose.
    b->previous = b->desc.pose;
    b->fresh = true;
}

void CollisionWorld::resetSweep(BodyId id) {
    if (Body* b = impl_->find(id)) b->previous = b->desc.pose;
}

bool CollisionWorld::contains(BodyId id) const { return impl_->find(id) != nullptr; }

void* CollisionWorld::user(BodyId id) const {
    const Body* b = impl_->find(id);
    return b ? b->desc.user : nullptr;
}

std::size_t CollisionWorld::size() const { return impl_->bodies.size(); }

std::optional<BodyHit> CollisionWorld::raycast(Vec3 origin, Vec3 dir, float length,
                                               QueryFilter filter) const {
    const float dirLen = glm::length(dir);
    // The negated comparisons also turn away NaN, which fails every comparison.
    if (!(dirLen > 0.f) || !(length > 0.f) || !finite(origin) || !std::isfinite(dirLen)) return {};
    length = std::min(length, kMaxRayLength);
    // Makes `length` world units whatever the size of `dir`: (0, 0, 2) with length 5 reaches 5
    // units, not 10.
    const Vec3 unit = dir / dirLen;
    RayVisitor visitor(origin, unit, length, filter);
    impl_->broadphase.rayTest(toBt(origin), toBt(origin + unit * length), visitor);
    // The same visitor goes on to the triggers, so a solid hit already found limits how far they
    // are tested.
    if (impl_->triggersMayPass(filter))
        for (const Body* t : impl_->triggers) visitor.consider(*t);
    return visitor.best;
}

void CollisionWorld::overlapSphere(Vec3 center, float radius, QueryFilter filter,
                                   std::vector<BodyHit>& out) const {
    out.clear();
    // A zero radius is allowed and asks which shapes hold the point itself.
    if (!(radius >= 0.f) || !finite(center) || !std::isfinite(radius)) return;
    // Kept between calls to reuse its memory, hence cleared on each one.
    thread_local std::vector<Body*> candidates;
    candidates.clear();
    Collect collect(candidates);
    impl_->broadphase.aabbTest(toBt(center - Vec3{radius}), toBt(center + Vec3{radius}), collect);
    if (impl_->triggersMayPass(filter)) {
        const Aabb box{center - Vec3{radius}, center + Vec3{radius}};
        for (Body* t : impl_->triggers)
            if (intersects(box, t->bounds)) candidates.push_back(t);
    }
    // Neither the tree walk nor the trigger list follows `order`, so the promised order is made
    // here; bodies with equal `order` come out in no fixed sequence.
    std::sort(candidates.begin(), candidates.end(),
              [](const Body* a, const Body* b) { return a->desc.order < b->desc.order; });
    for (const Body* b : candidates) {
        if (!passes(*b, filter)) continue;
        const Vec3 p = closestPointOnShape(b->desc.shape, b->desc.pose, center);
        const float dist = glm::length(p - center);
        // The box search also returns bodies near the corners of the sphere's box; this distance
        // decides. The normal stays zero.
        if (dist <= radius) out.push_back(BodyHit{b->id, b->desc.user, p, {0.f, 0.f, 0.f}, dist});
    }
}

// Works out each trigger's reach, tests it against the solid bodies in the tree, then tests
// triggers against each other, and finally makes the current poses the next sweep's start. The
// callbacks must not add or remove bodies or call this again, because the shared lists hold raw
// pointers while they run.
void CollisionWorld::findTriggerTouches(std::vector<BodyPair>& out, PairWanted wanted, HearsTriggers hearsTriggers) {
    out.clear();
    struct Reach {
        Body* body;
        bool sweep;
        bool hears;  // of other triggers
        Aabb here, start, reach;
    };
    thread_local std::vector<Reach> reaches;
    thread_local std::vector<Body*> candidates;
    reaches.clear();
    for (Body* t : impl_->triggers) {
        const bool sweep = !samePose(t->previous, t->desc.pose) && !coversItsPath(*t);
        const Aabb here = t->bounds;
        // Uses the current shape at the old pose, so a shape changed since the last pass is swept
        // at its new size.
        const Aabb start = sweep ? shapeBounds(t->desc.shape, t->previous) : here;
        const bool hears = !hearsTriggers || hearsTriggers(t->desc.user);
        reaches.push_back({t, sweep, hears, here, start, sweep ? merge(here, start) : here});
    }
    const auto tryPair = [&](const Reach& t, const Body& other, const Aabb& bounds) {
        // The null check keeps bodies without an owner from counting as one family.
        if (t.body->desc.owner && t.body->desc.owner == other.desc.owner) return;
        // Bounds first: a fast trigger's reach along its sweep finds many bodies it never meets.
        const bool near = intersects(t.here, bounds);
        const bool onTheWay = t.sweep && slideBoundsMeet(t.start, t.here, bounds);
        if (!near && !onTheWay) return;
        if (wanted && !wanted(t.body->desc.user, other.desc.user, other.desc.trigger)) return;
        // The test at the current pose comes first, and a touch there spares the sweep.
        if ((near && overlapping(*t.body, other)) || (onTheWay && sweptInto(*t.body, other)))
            out.push_back({std::min(t.body->id, other.id), std::max(t.body->id, other.id)});
    };
    // Solid bodies from the tree.
    for (const Reach& t : reaches) {
        candidates.clear();
        Collect collect(candidates);
        // The box around both ends only picks candidates; on a diagonal path it is much larger
        // than the path, which tryPair narrows down.
        impl_->broadphase.aabbTest(toBt(t.reach.min), toBt(t.reach.max), collect);
        for (const Body* other : candidates) tryPair(t, *other, other->bounds);
    }
    // Triggers with each other, where one of the two hears of such pairs (few or none do).
    for (std::size_t i = 0; i < reaches.size(); ++i) {
        if (!reaches[i].hears) continue;
        for (std::size_t j = 0; j < reaches.size(); ++j) {
            // When both hear, the pair is taken once, from the lower index. When only i hears, j
            // may lie on either side, as it gets no turn of its own. If 0 and 2 hear and 1 does
            // not, i = 0 takes 1 and 2, and i = 2 takes only 1.
            if (j == i || (reaches[j].hears && j < i)) continue;
            if (!intersects(reaches[i].reach, reaches[j].reach)) continue;
            // Each call sweeps only its first trigger against the other's current pose, so both
            // directions are tried. A pair found twice is dropped at the end.
            tryPair(reaches[i], *reaches[j].body, reaches[j].here);
            tryPair(reaches[j], *reaches[i].body, reaches[i].here);
        }
    }
    // Waits until all pairs are tested, since the sweeps above still read `previous`.
    for (Body* t : impl_->triggers) {
        t->previous = t->desc.pose;
        t->fresh = false;
    }
    // Sorting puts equal pairs side by side, which `unique` needs to remove them.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace platform
