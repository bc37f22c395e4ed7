// The navigation service (engine.service<NavWorld>()): bakes the navigation mesh from the
// NavGround and NavObstacle markers and walks the NavAgents on it.
//
// A bake is asked for whenever a marker comes or goes (so instantiating a level template asks
// for one) or by requestBake(); it runs at the next BeforeUpdate phase, or earlier when an agent
// needs the mesh first. bake() runs one at once. Agents move in the AfterUpdate phase.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Service.h"
#include "platform/nav/NavBakeCache.h"
#include "platform/nav/NavBakeSettings.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"

namespace platform {

class Collider;
class Engine;
class NavAgent;
class NavGround;
class NavObstacle;

class NavWorld : public Service {
public:
    explicit NavWorld(Engine& engine);
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    const NavBakeSettings& settings() const { return settings_; }
    // Takes effect with a bake, which this asks for.
    void setSettings(const NavBakeSettings& settings);

    void requestBake() { pending_ = true; }
    bool bakePending() const { return pending_; }
    // Bakes now from the markers; false (with one log line when markers exist) if no mesh came
    // out. Agents are put back on the new mesh and keep their destinations.
    bool bake();
    // The current mesh, after a bake that is due.
    const NavMesh& mesh();

    std::size_t agentCount() const { return agents_.size(); }
    // Where the bakes came from: the cache (engine config `cacheDir` on disk) or a fresh bake.
    const NavBakeCache& cache() const { return cache_; }

    void onPhase(FramePhase phase, Engine& engine) override;

private:
    friend class NavAgent;
    friend class NavGround;
    friend class NavObstacle;

    void add(NavAgent& agent);
    void remove(NavAgent& agent);
    void plan(NavAgent& agent);
    void halt(NavAgent& agent);
    float remainingDistance(const NavAgent& agent) const;
    Vec3 velocity(const NavAgent& agent) const;
    void addMarker(NavGround& m);
    void removeMarker(NavGround& m);
    void addMarker(NavObstacle& m);
    void removeMarker(NavObstacle& m);

    void ensureBaked();
    NavGeometry gather();
    bool place(NavAgent& agent);
    void target(NavAgent& agent);
    void applySettings(NavAgent& agent);
    void step(float dt);
    void follow(NavAgent& agent, float dt);
    void arrive(NavAgent& agent);

    Engine& engine_;
    NavBakeCache cache_;
    NavBakeSettings settings_;
    NavMesh mesh_;
    NavCrowd crowd_;  // after mesh_: it goes first
    std::vector<NavAgent*> agents_;
    std::vector<NavGround*> grounds_;
    std::vector<NavObstacle*> obstacles_;
    bool pending_ = false;
};

}  // namespace platform
