// The crowd's raw calls on the desktop: Detour's crowd itself.
#include <DetourCommon.h>
#include <DetourCrowd.h>

#include "platform/nav/NavCrowdCalls.h"
#include "platform/nav/NavMeshImpl.h"

// Wraps a dtCrowd: settings are turned into Detour's parameters on the way in, and agent state is
// copied out into plain structs. Slot numbers are Detour's own agent indices. The crowd borrows
// the mesh it is opened on, so the mesh must outlive it. An agent is found by its active flag,
// which setActive may lower around an update and must raise again afterwards. The equal corner
// limits asserted here keep the copy in corners() within its array.
static_assert(platform::crowdcalls::kMaxCorners == DT_CROWDAGENT_MAX_CORNERS);

namespace platform::crowdcalls {
namespace {

dtCrowdAgentParams toDetour(const AgentSettings& s) {
    dtCrowdAgentParams d{};
    d.radius = s.radius;
    d.height = s.height;
    d.maxAcceleration = s.maxAcceleration;
    d.maxSpeed = s.maxSpeed;
    d.collisionQueryRange = s.collisionQueryRange;
    d.pathOptimizationRange = s.pathOptimizationRange;
    d.separationWeight = s.separationWeight;
    d.updateFlags = static_cast<unsigned char>(s.updateFlags);
    d.obstacleAvoidanceType = static_cast<unsigned char>(s.obstacleAvoidanceType);
    // Selects filter 0, the one open() sets up with the mesh's include flags.
    d.queryFilterType = 0;
    return d;
}

}  // namespace

struct Crowd {
    dtCrowd* crowd = dtAllocCrowd();

    dtCrowdAgent* agent(int i) const {
        dtCrowdAgent* a = crowd->getEditableAgent(i);
        // Detour hands out a free slot as readily as a used one, so the active flag decides. A
        // parked agent therefore looks like a free slot until it is active again.
        return a && a->active ? a : nullptr;
    }
};

void FreeCrowd::operator()(Crowd* c) const {
    dtFreeCrowd(c->crowd);
    delete c;
}

CrowdPtr open(const NavMesh::Impl& mesh, int maxAgents, float maxRadius) {
    CrowdPtr c(new Crowd);
    if (!c->crowd || !c->crowd->init(maxAgents, maxRadius, mesh.mesh.get())) return nullptr;
    // Agents must plan over the same polygons that the mesh's own queries accept.
    c->crowd->getEditableFilter(0)->setIncludeFlags(mesh.filter.getIncludeFlags());
    return c;
}

unsigned nearest(const NavMesh::Impl& mesh, const float* p, const float* reach, float* out) {
    return mesh.nearest(p, reach, out);
}

float lift(const NavMesh::Impl& mesh) { return mesh.lift; }

int add(Crowd& c, const float* position, const AgentSettings& settings) {
    const dtCrowdAgentParams p = toDetour(settings);
    return c.crowd->addAgent(position, &p);
}

void remove(Crowd& c, int agent) { c.crowd->removeAgent(agent); }

void setSettings(Crowd& c, int agent, const AgentSettings& settings) {
    const dtCrowdAgentParams p = toDetour(settings);
    c.crowd->updateAgentParameters(agent, &p);
}

bool requestTarget(Crowd& c, int agent, unsigned ref, const float* position) {
    // This only files the request; Detour searches for the path during update().
    return c.crowd->requestMoveTarget(agent, ref, position);
}

void resetTarget(Crowd& c, int agent) { c.crowd->resetMoveTarget(agent); }

bool view(const Crowd& c, int agent, AgentView& out) {
    const dtCrowdAgent* a = c.agent(agent);
    if (!a) return false;
    out.state = a->state;
    out.targetState = a->targetState;
    out.partial = a->partial;
    dtVcopy(out.pos, a->npos);
    dtVcopy(out.vel, a->vel);
    dtVcopy(out.target, a->targetPos);
    out.targetRef = a->targetRef;
    return true;
}

void corners(const Crowd& c, int agent, AgentCorners& out) {
    const dtCrowdAgent* a = c.agent(agent);
    out.count = a->ncorners;
    // The last corner's flags tell whether these corners already reach the path's end or the path
    // goes on beyond them.
    out.lastFlags = a->ncorners > 0 ? a->cornerFlags[a->ncorners - 1] : 0;
    for (int k = 0; k < a->ncorners * 3; ++k) out.verts[k] = a->cornerVerts[k];
}

void setActive(Crowd& c, int agent, bool active) {
    // Uses the raw slot because agent() returns null for a parked agent, which could then never be
    // reactivated.
    if (dtCrowdAgent* a = c.crowd->getEditableAgent(agent)) a->active = active;
}

void halt(Crowd& c, int agent) {
    // The slot must be in use, as the pointer is not tested; NavCrowd looks the agent up before
    // calling.
    dtCrowdAgent* a = c.agent(agent);
    dtVset(a->vel, 0, 0, 0);
    dtVset(a->nvel, 0, 0, 0);
    dtVset(a->dvel, 0, 0, 0);
    a->desiredSpeed = 0;
}

void place(Crowd& c, int agent, unsigned ref, const float* position) {
    dtCrowdAgent* a = c.agent(agent);
    // The corridor restarts as the single polygon `ref`, so `ref` must be a real polygon with
    // `position` on it. The target fields stay as they are, and teleport() requests or resets the
    // target afterwards.
    a->corridor.reset(ref, position);
    a->boundary.reset();
    a->partial = false;
    a->topologyOptTime = 0;
    a->targetReplanTime = 0;
    a->nneis = 0;
    a->ncorners = 0;
    dtVcopy(a->npos, position);
    a->state = DT_CROWDAGENT_STATE_WALKING;
}

void update(Crowd& c, float dt) { c.crowd->update(dt, nullptr); }

}  // namespace platform::crowdcalls
