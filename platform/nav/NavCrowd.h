// A crowd of agents walking on one NavMesh: steering, avoidance and path following. Move-only
// owner of a Detour crowd (the navigation module's in a web page). Positions in and out are on the ground (the mesh's lift taken off).
#pragma once

#include <memory>
#include <optional>

#include "platform/math/Math.h"
#include "platform/nav/NavMesh.h"

namespace platform {

struct NavAgentParams {
    float radius = 0.4f;
    float height = 1.8f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 8.f;
};

class NavCrowd {
public:
    static constexpr int kMaxAgents = 256;

    NavCrowd();
    // `mesh` must outlive the crowd; an empty mesh gives a crowd that takes no agents.
    explicit NavCrowd(const NavMesh& mesh);
    ~NavCrowd();
    NavCrowd(NavCrowd&&) noexcept;
    NavCrowd& operator=(NavCrowd&&) noexcept;
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // The agent's slot, or -1 when `position` is not on the mesh or the crowd is full.
    int add(Vec3 position, const NavAgentParams& params);
    void remove(int agent);
    void setParams(int agent, const NavAgentParams& params);
    // Heads for the mesh point nearest to `target`, planning at once. False (and no target) when
    // the mesh has no point anywhere near.
    bool setTarget(int agent, Vec3 target);
    // Drops the target and halts on the spot.
    void stop(int agent);
    // Puts the agent somewhere else (keeping its target); false when that place is off the mesh.
    bool teleport(int agent, Vec3 position);

    // Moves the agents with a target; one standing still without a target stays where it is
    // (others walk into it rather than push it).
    void update(float dt);

    Vec3 position(int agent) const;
    Vec3 velocity(int agent) const;
    // The snapped target, when there is one.
    std::optional<Vec3> target(int agent) const;
    // True while its planned path ends short of the target (the target cannot be reached).
    bool partialPath(int agent) const;
    // Along the path's next corners, then straight on to the target; 0 without a target.
    float remainingDistance(int agent) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
