// The collision world: placed shapes with layer bits, queried by rays and spheres and checked for
// trigger touches. A move-only owner of the Bullet broad phase; no library type leaks out.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/CollisionShape.h"

namespace platform {

// Ids are never reused within one world, so a stale id simply names nothing.
using BodyId = std::uint32_t;
constexpr BodyId kNoBody = 0;

struct BodyDesc {
    CollisionShape shape;
    Pose pose;
    std::uint32_t layerBits = 1;  // exactly one bit: the body's layer
    bool trigger = false;
    const void* owner = nullptr;  // bodies with the same non-null owner never touch each other
    void* user = nullptr;         // handed back by queries
    std::uint64_t order = 0;      // sort key of overlap results and tie-breaker of equal ray hits
};

struct BodyHit {
    BodyId body = kNoBody;
    void* user = nullptr;
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0;
};

// A touching pair with at least one trigger; `first` < `second`.
struct BodyPair {
    BodyId first = kNoBody;
    BodyId second = kNoBody;
    friend bool operator==(const BodyPair&, const BodyPair&) = default;
    friend auto operator<=>(const BodyPair&, const BodyPair&) = default;
};

struct QueryFilter {
    std::uint32_t mask = 0xffffffffu;
    bool hitTriggers = true;
};

class CollisionWorld {
public:
    CollisionWorld();
    ~CollisionWorld();
    CollisionWorld(CollisionWorld&&) noexcept;
    CollisionWorld& operator=(CollisionWorld&&) noexcept;
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // Returns kNoBody when the pose or shape holds a non-finite number.
    BodyId add(const BodyDesc& desc);
    void remove(BodyId id);
    // Non-finite poses are refused (the body stays where it was) and answer false.
    bool setPose(BodyId id, const Pose& pose);
    void setShape(BodyId id, const CollisionShape& shape);
    void setLayerBits(BodyId id, std::uint32_t bits);
    void setTrigger(BodyId id, bool trigger);
    // Forgets where a trigger came from, so the next trigger pass does not sweep (a teleport).
    void resetSweep(BodyId id);

    bool contains(BodyId id) const;
    void* user(BodyId id) const;  // nullptr when the id names nothing
    std::size_t size() const;

    // Nearest body along the ray. A ray that starts inside a body does not hit that body.
    // Not thread-safe: the broad phase keeps a traversal stack.
    std::optional<BodyHit> raycast(Vec3 origin, Vec3 dir, float length,
                                   QueryFilter filter) const;
    // Every body with a point within `radius` of `center`, in ascending `order`.
    void overlapSphere(Vec3 center, float radius, QueryFilter filter,
                       std::vector<BodyHit>& out) const;

    // Every pair (at least one a trigger) that touches now or touched on the way here: a trigger
    // is swept from its pose at the previous call (a body added since then is not swept, wherever
    // it was put after being added). Sorted; the current poses become the start of the next sweep.
    // A trigger that moved less than its own length along the way is not swept: its shapes at
    // the two ends cover the path of its centre. `wanted`, when given, is asked (with the two
    // bodies' `user`s) before a pair whose bounds meet is tested; false leaves the pair out.
    // `hearsTriggers`, when given, says of a trigger's `user` whether a pair of it with another
    // trigger can be wanted at all; two triggers that both answer false are never looked at.
    using PairWanted = bool (*)(void* triggerUser, void* otherUser, bool bothTriggers);
    using HearsTriggers = bool (*)(void* triggerUser);
    void findTriggerTouches(std::vector<BodyPair>& out, PairWanted wanted = nullptr,
                            HearsTriggers hearsTriggers = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
