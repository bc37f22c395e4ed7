// Keeps the collision world in step with the colliders' transforms and turns trigger entries
// into onTriggerContact calls.
#include "platform/physics/PhysicsWorld.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace platform {
namespace {

// Each collider is mirrored as a body in world_, and queries and trigger passes read those bodies,
// so each begins with sync(). A collider joins through add and gets its body in syncOne, which
// also carries later changes over; one with unusable sizes stays listed without a body until a
// change gets it tried again. In the Physics phase, tracker_ reduces the touching pairs to those
// absent from the previous pass, and dispatch tells the listening components on both objects.
bool sameShape(const CollisionShape& a, const CollisionShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfSegment == b.halfSegment && a.axis == b.axis;
}

// syncOne stores a Collider* in BodyDesc::user, and this cast must name that same type to get a
// valid pointer back. Null stays null, which dispatch tests for.
Collider* colliderOf(void* user) { return static_cast<Collider*>(user); }

// A pair is tested only when a component of one of the two objects would hear of it.
bool anyoneListens(void* trigger, void* other, bool bothTriggers) {
    // One listener on either side is enough, hence the OR. Two triggers need a kHookTriggerPairs
    // component; a trigger and a plain collider need kHookTriggerContact.
    const std::uint32_t hooks = colliderOf(trigger)->object().hooks() | colliderOf(other)->object().hooks();
    return (hooks & (bothTriggers ? kHookTriggerPairs : kHookTriggerContact)) != 0;
}

bool hearsTriggers(void* trigger) { return (colliderOf(trigger)->object().hooks() & kHookTriggerPairs) != 0; }

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}

// Clears the back pointers so that a collider outliving this object keeps no pointer into it.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        c->world_ = nullptr;
        c->body_ = kNoBody;
    }
}

void PhysicsWorld::add(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.transform().follow();
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    // Given once and kept through remove and a later add, so a collider that rejoins keeps its
    // first place in the order. Zero means not yet numbered, hence the pre-increment.
    if (c.order_ == 0) c.order_ = ++nextOrder_;
    c.shapeDirty_ = true;
    syncOne(c);
}

// Fills the gap with the last collider, so removal takes constant time: removing slot 1 of 4 moves
// slot 3 into slot 1. The moved collider's slot_ must follow, and colliders_ is therefore not in
// joining order; order_ holds that.
void PhysicsWorld::remove(Collider& c) {
    if (c.world_ != this) return;
    dropBody(c);
    Collider* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.transform().unfollow();
    c.world_ = nullptr;
}

void PhysicsWorld::dropBody(Collider& c) {
    if (c.body_ != kNoBody) world_.remove(c.body_);
    c.body_ = kNoBody;
}

// Logs a problem only when its text differs from the last one reported for this collider. syncOne
// clears the stored text once the sizes pass, so the same fault is logged again if it returns.
void PhysicsWorld::reportProblem(Collider& c, const std::string& problem) {
    if (problem == c.reportedProblem_) return;
    c.reportedProblem_ = problem;
    engine_.log().line(Registry::instance().typeName(c) + " on \"" + c.object().name() + "\": " + problem +
                       "; it takes no part in physics until that is fixed");
}

void PhysicsWorld::sync() {
    // Most queries of a frame come after nothing has moved: then there is nothing to look at.
    engine_.scene().takeMovedTransforms(moved_);
    // Neither this counter nor changed_ says which collider is affected, so a difference in either
    // means checking them all. That pass compares transform versions too, which is why it returns
    // without walking moved_.
    const std::uint64_t layers = SceneObject::layerChanges();
    if (changed_ || layers != syncedLayers_) {
        changed_ = false;
        syncedLayers_ = layers;
        for (Collider* c : colliders_) {
            if (c->shapeDirty_ || c->triggerDirty_ || c->transform().version() != c->syncedVersion_ ||
                c->object().layer() != c->syncedLayer_) {
                syncOne(*c);
            }
        }
        return;
    }
    for (Transform* t : moved_) syncMoved(*t);
}

// Moving a parent also moves the colliders below it, so this walks down the tree, skipping
// branches where nothing is followed. The version test avoids repeated work when a parent and its
// child are both in moved_.
void PhysicsWorld::syncMoved(Transform& t) {
    if (t.followed()) {
        for (const auto& component : t.object().components()) {
            auto* c = dynamic_cast<Collider*>(component.get());
            if (c && c->world_ == this && t.version() != c->syncedVersion_) syncOne(*c);
        }
    }
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        Transform& child = t.child(i);
        if (child.followedHereOrBelow()) syncMoved(child);
    }
}

void PhysicsWorld::syncOne(Collider& c) {
    // Recorded, and the dirty flags cleared, before the size check can return: a collider with bad
    // sizes is then looked at again after its next change, not on every sync.
    c.syncedVersion_ = c.transform().version();
    const int layerWas = std::exchange(c.syncedLayer_, c.object().layer());
    const bool shapeDirty = std::exchange(c.shapeDirty_, false);
    const bool triggerDirty = std::exchange(c.triggerDirty_, false);
    const PlacedShape placed = c.placedShape();
    // A body in place with the same world shape as before had its sizes checked then.
    if (c.body_ == kNoBody || shapeDirty || !sameShape(placed.shape, c.syncedShape_)) {
        const std::string problem = c.sizeProblem();
        if (!problem.empty()) {
            dropBody(c);
            reportProblem(c, problem);
            return;
        }
        c.reportedProblem_.clear();
    }
    // A new body takes its layer and trigger flag from the description, so this branch returns
    // before the setters below.
    if (c.body_ == kNoBody) {
        BodyDesc desc;
        desc.shape = placed.shape;
        desc.pose = placed.pose;
        desc.layerBits = layerBit(c.syncedLayer_);
        desc.trigger = c.isTrigger_;
        desc.owner = &c.object();
        desc.user = &c;
        desc.order = c.order_;
        c.body_ = world_.add(desc);
        c.syncedShape_ = placed.shape;
        if (c.body_ == kNoBody) reportProblem(c, "its placement is not finite");
        return;
    }
    // Tested apart from shapeDirty, which may be set although the scaled shape comes out the same;
    // the body then keeps its shape.
    if (!sameShape(placed.shape, c.syncedShape_)) {
        world_.setShape(c.body_, placed.shape);
        c.syncedShape_ = placed.shape;
    }
    if (!world_.setPose(c.body_, placed.pose)) reportProblem(c, "its placement is not finite");
    // Most syncs are moves: the layer and the trigger flag are handed on only when they changed.
    if (c.syncedLayer_ != layerWas) world_.setLayerBits(c.body_, layerBit(c.syncedLayer_));
    if (triggerDirty) world_.setTrigger(c.body_, c.isTrigger_);
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            std::uint32_t mask, Triggers triggers) {
    sync();
    const auto hit = world_.raycast(origin, direction, maxDistance, {mask, triggers == Triggers::Hit});
    if (!hit) return {};
    return RayHit{hit->point, hit->normal, hit->distance, colliderOf(hit->user)};
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, std::uint32_t mask,
                                                   Triggers triggers) {
    sync();
    world_.overlapSphere(center, radius, {mask, triggers == Triggers::Hit}, overlapScratch_);
    std::vector<Collider*> out;
    out.reserve(overlapScratch_.size());
    for (const BodyHit& h : overlapScratch_) out.push_back(colliderOf(h.user));
    return out;
}

void PhysicsWorld::onPhase(FramePhase phase, Engine&) {
    if (phase == FramePhase::Physics) runTriggerPass();
}

void PhysicsWorld::runTriggerPass() {
    sync();
    world_.findTriggerTouches(touching_, anyoneListens, hearsTriggers);
    // Relies on the sorted order findTriggerTouches leaves. If pairs P and Q touch now and only P
    // did last pass, entered_ holds just Q.
    tracker_.update(touching_, entered_);
    // Contact calls may disable, move or add colliders; the entries were fixed before the first.
    const std::vector<BodyPair> entered = entered_;
    for (const BodyPair& pair : entered) dispatch(pair);
}

void PhysicsWorld::dispatch(const BodyPair& pair) {
    Collider* a = colliderOf(world_.user(pair.first));
    Collider* b = colliderOf(world_.user(pair.second));
    if (!a || !b) return;  // an earlier contact call took one of them out
    // Both lists are gathered before the first call, so a component added by a contact call does
    // not hear of this contact.
    std::vector<Ref<Component>> toA;
    std::vector<Ref<Component>> toB;
    for (Component* c : a->object().getComponents<Component>())
        if (c->hooks() & kHookTriggerContact) toA.emplace_back(c);
    for (Component* c : b->object().getComponents<Component>())
        if (c->hooks() & kHookTriggerContact) toB.emplace_back(c);
    // A contact call may destroy a listener or either collider. Each call therefore checks its
    // Refs first, and a and b are dereferenced only after that.
    const Ref<Collider> refA(a);
    const Ref<Collider> refB(b);
    for (const Ref<Component>& r : toA) {
        if (Component* c = r.get(); c && refB) c->onTriggerContact(*b);
    }
    for (const Ref<Component>& r : toB) {
        if (Component* c = r.get(); c && refA) c->onTriggerContact(*a);
    }
}

}  // namespace platform
