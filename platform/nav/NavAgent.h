// A navigation agent: walks its object along the navigation mesh to a destination, around
// obstacles, and stops within `stoppingDistance` of it. It moves the object's transform after the
// per-frame hooks (the AfterUpdate phase); a disabled agent never moves its object.
//
// A destination off the mesh is replaced by the mesh point nearest to it. Setting a destination
// plans at once, also on the frame the agent is made. An agent whose object stands within 1 m
// (sideways) and 2 m (up or down) of the mesh is put on its nearest point; one further off logs
// one line and stays where it is until it is put somewhere walkable.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Math.h"
#include "platform/nav/NavCrowd.h"

namespace platform {

class NavWorld;

class NavAgent : public Component {
public:
    float speed = 3.5f;             // metres a second, at most
    float acceleration = 8.f;       // metres a second squared, at most
    float angularSpeed = 120.f;     // degrees a second it turns to face where it walks
    float stoppingDistance = 0.f;   // it stops once the rest of the path is this short
    float radius = 0.4f;            // for keeping agents apart
    float height = 1.8f;

    void setDestination(Vec3 destination);
    // The destination as set (before snapping to the mesh).
    Vec3 destination() const { return destination_; }
    // Walking to a destination it has not reached.
    bool hasPath() const { return hasDestination_ && !arrived_; }
    // The length of the rest of the path (straight on past the next few turns); 0 once arrived
    // or without a destination.
    float remainingDistance() const;
    // Drops the destination; the agent stands still.
    void resetPath();
    bool isOnNavMesh() const { return slot_ >= 0; }
    Vec3 velocity() const;

    void onEnable() final;
    void onDisable() final;

    static void describe(Fields<NavAgent>& f);

private:
    friend class NavWorld;

    NavWorld* world_ = nullptr;
    int slot_ = -1;                   // in the crowd, when placed on the mesh
    Vec3 destination_{0.f};
    bool hasDestination_ = false;
    bool arrived_ = false;
    Vec3 lastPlaced_{0.f};            // where the agent last put (or found) its object
    Vec3 lastCrowdPosition_{0.f};     // where the crowd had it after the last pass
    NavAgentParams applied_;          // what the crowd was last told
    bool reportedOffMesh_ = false;
    bool reportedBadSettings_ = false;
};

}  // namespace platform
