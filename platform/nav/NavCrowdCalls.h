// The raw calls of a crowd backend, below every rule of NavCrowd.cpp: Detour's crowd on the
// desktop (NavCrowdDetour.cpp), the navigation module's crowd in a web page
// (web/NavCrowdWeb.cpp). Internal to platform/nav.
#pragma once

#include <memory>

#include "platform/nav/NavMesh.h"

namespace platform::crowdcalls {

// The crowd's own numbers, the same in both backends.
constexpr int kStateInvalid = 0;
constexpr int kTargetNone = 0;
constexpr int kTargetFailed = 1;
constexpr int kTargetValid = 2;
constexpr int kCornerEnd = 2;  // the corner flag of the path's end
constexpr int kAnticipateTurns = 1, kOptimizeVisibility = 8, kOptimizeTopology = 16;
constexpr int kMaxCorners = 4;

struct AgentSettings {
    float radius = 0;
    float height = 0;
    float maxAcceleration = 0;
    float maxSpeed = 0;
    float collisionQueryRange = 0;
    float pathOptimizationRange = 0;
    float separationWeight = 0;
    int updateFlags = 0;
    int obstacleAvoidanceType = 0;
};

// One agent as the crowd holds it, on the mesh's surface.
struct AgentView {
    int state = 0;
    int targetState = 0;
    bool partial = false;  // its path ends short of the target
    float pos[3]{};
    float vel[3]{};
    float target[3]{};
    unsigned targetRef = 0;
};

// The next corners of the agent's path (at most kMaxCorners), on the mesh's surface.
struct AgentCorners {
    int count = 0;
    int lastFlags = 0;
    float verts[kMaxCorners * 3]{};
};

struct Crowd;
struct FreeCrowd {
    void operator()(Crowd* crowd) const;
};
using CrowdPtr = std::unique_ptr<Crowd, FreeCrowd>;

// Null when the crowd cannot be made on this mesh.
CrowdPtr open(const NavMesh::Impl& mesh, int maxAgents, float maxRadius);
// The mesh point nearest to p within p ± reach, and its polygon; 0 for none.
unsigned nearest(const NavMesh::Impl& mesh, const float* p, const float* reach, float* out);
float lift(const NavMesh::Impl& mesh);

// The agent's slot or -1.
int add(Crowd& crowd, const float* position, const AgentSettings& settings);
void remove(Crowd& crowd, int agent);
void setSettings(Crowd& crowd, int agent, const AgentSettings& settings);
bool requestTarget(Crowd& crowd, int agent, unsigned ref, const float* position);
void resetTarget(Crowd& crowd, int agent);
// False for a slot not in use.
bool view(const Crowd& crowd, int agent, AgentView& out);
void corners(const Crowd& crowd, int agent, AgentCorners& out);
// An agent set inactive sits the next update out, untouched.
void setActive(Crowd& crowd, int agent, bool active);
// Its velocities (current, new and desired) and its desired speed to zero.
void halt(Crowd& crowd, int agent);
// The fresh path state that adding the agent at the snapped point gives: a new corridor and
// boundary, no partial path, no neighbours or corners, its timers at zero, walking there.
void place(Crowd& crowd, int agent, unsigned ref, const float* position);
void update(Crowd& crowd, float dt);

}  // namespace platform::crowdcalls
