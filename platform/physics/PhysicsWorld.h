// The physics service (engine.service<PhysicsWorld>()): ray casts and sphere overlaps over the
// live colliders, and the trigger contacts of the Physics frame phase.
//
// Queries see the placements of this moment: colliders whose transforms moved (or whose sizes,
// layers or trigger flags changed) are brought up to date before each query. The scene lists the
// transforms that moved, so a query after a few moves looks at those colliders only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Service.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RayHit.h"
#include "platform/physics/TriggerTracker.h"

namespace platform {

class Collider;
class Engine;
class Transform;

class PhysicsWorld : public Service {
public:
    static constexpr float kMaxDistance = 1e6f;
    enum class Triggers { Hit, Ignore };

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The nearest collider on a layer of `mask` along the ray, within `maxDistance`. A ray that
    // starts inside a collider does not hit that collider (it may hit the ones beyond). A zero
    // direction or a non-positive distance finds nothing.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kMaxDistance,
                                  std::uint32_t mask = kDefaultRaycastMask,
                                  Triggers triggers = Triggers::Hit);
    // Every collider on a layer of `mask` with a point within `radius` of `center` (touching
    // counts), in the order the colliders first joined physics.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius,
                                         std::uint32_t mask = kDefaultRaycastMask,
                                         Triggers triggers = Triggers::Hit);

    std::size_t colliderCount() const { return colliders_.size(); }

    void onPhase(FramePhase phase, Engine& engine) override;

private:
    friend class Collider;
    void add(Collider& c);
    void remove(Collider& c);
    void sync();
    void syncOne(Collider& c);
    void syncMoved(Transform& t);
    void dropBody(Collider& c);
    void reportProblem(Collider& c, const std::string& problem);
    void runTriggerPass();
    void dispatch(const BodyPair& pair);

    Engine& engine_;
    CollisionWorld world_;
    TriggerTracker tracker_;
    std::vector<Collider*> colliders_;
    std::uint64_t nextOrder_ = 0;
    std::vector<BodyPair> touching_;
    std::vector<BodyPair> entered_;
    std::vector<BodyHit> overlapScratch_;
    // What sync() last saw: a collider's own change, layer changes; and its scratch list.
    bool changed_ = true;
    std::uint64_t syncedLayers_ = 0;
    std::vector<Transform*> moved_;
};

}  // namespace platform
