// Detour's crowd following corridors, plus the snapping, instant stops and teleports that the
// crowd lacks.
#include "platform/nav/NavCrowd.h"

#include <cmath>
#include <vector>

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include "platform/nav/NavMeshImpl.h"

namespace platform {
namespace {

// How far off the mesh a position may be and still count as on it.
constexpr float kPlaceReach[3] = {1.0f, 2.0f, 1.0f};
// Ever wider boxes to find the mesh point nearest to a destination.
constexpr float kTargetReach[][3] = {{2.f, 4.f, 2.f}, {20.f, 20.f, 20.f}, {500.f, 200.f, 500.f}};

// A crowd comes from Detour's own allocator, so it has to go back through dtFreeCrowd rather than
// delete.
struct FreeCrowd {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

dtCrowdAgentParams toDetour(const NavAgentParams& p) {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.maxAcceleration;
    d.maxSpeed = p.maxSpeed;
    // Both ranges grow with the agent: a radius of 0.4 m gives 4.8 m for neighbours and walls and
    // 12 m for shortening the path.
    d.collisionQueryRange = p.radius * 12.f;
    d.pathOptimizationRange = p.radius * 30.f;
    // No velocity-sampling avoidance or separation steering: both keep an agent about its
    // radius off the mesh edge, which is already eroded by that radius, so points beside cover
    // were never reached. Overlapping agents are still pushed apart by the crowd.
    d.separationWeight = 0.f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    return d;
}

float distance(const float* a, const float* b) { return std::sqrt(dtVdistSqr(a, b)); }

}  // namespace

struct NavCrowd::Impl {
    // Borrowed, not owned, and Detour's crowd works on the same mesh data, so the NavMesh must
    // outlive this object.
    const NavMesh::Impl* mesh = nullptr;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd{dtAllocCrowd()};
    std::vector<dtCrowdAgent*> parked;  // scratch of update()

    // Null for an index out of range and for a free slot. The public methods test this, so calling
    // them with the number of a removed agent does nothing, until the slot is given to a new
    // agent.
    const dtCrowdAgent* agent(int i) const {
        const dtCrowdAgent* a = crowd->getAgent(i);
        return a && a->active ? a : nullptr;
    }
    dtCrowdAgent* editable(int i) const {
        dtCrowdAgent* a = crowd->getEditableAgent(i);
        return a && a->active ? a : nullptr;
    }
    // The baked mesh lies `lift` above the ground. ground() and toMesh() are inverses, and every
    // position that enters or leaves the crowd passes through one of them: with a lift of 0.01,
    // ground height 2.00 is 2.01 on the mesh. Velocities need neither.
    Vec3 ground(const float* p) const { return {p[0], p[1] - mesh->lift, p[2]}; }
    void toMesh(Vec3 p, float* out) const {
        out[0] = p.x;
        out[1] = p.y + mesh->lift;
        out[2] = p.z;
    }
};

NavCrowd::NavCrowd() = default;

// impl_ is set only once everything has succeeded. An empty mesh or a failed init leaves it null,
// and every method then answers as if there were no agents.
NavCrowd::NavCrowd(const NavMesh& mesh) {
    if (mesh.empty()) return;
    auto impl = std::make_unique<Impl>();
    impl->mesh = mesh.impl();
    if (!impl->crowd || !impl->crowd->init(kMaxAgents, 2.f, impl->mesh->mesh.get())) return;
    // Filter 0 is the one toDetour() selects for each agent. Giving it the mesh's flags makes
    // agents plan over the same kinds of polygon as the mesh's own filter admits.
    impl->crowd->getEditableFilter(0)->setIncludeFlags(impl->mesh->filter.getIncludeFlags());
    impl_ = std::move(impl);
}

NavCrowd::~NavCrowd() = default;
NavCrowd::NavCrowd(NavCrowd&&) noexcept = default;
NavCrowd& NavCrowd::operator=(NavCrowd&&) noexcept = default;

int NavCrowd::add(Vec3 position, const NavAgentParams& params) {
    if (!impl_) return -1;
    float at[3];
    impl_->toMesh(position, at);
    float snapped[3];
    if (!impl_->mesh->nearest(at, kPlaceReach, snapped)) return -1;
    const dtCrowdAgentParams p = toDetour(params);
    const int i = impl_->crowd->addAgent(snapped, &p);
    // Negative when all kMaxAgents slots are taken.
    if (i < 0) return -1;
    // Detour can hand out a slot and still find no polygon under the agent. Such an agent would
    // never move, so the slot is freed and the caller sees the same -1 as for a point off the
    // mesh.
    if (impl_->agent(i)->state == DT_CROWDAGENT_STATE_INVALID) {
        impl_->crowd->removeAgent(i);
        return -1;
    }
    return i;
}

void NavCrowd::remove(int agent) {
    if (impl_ && impl_->agent(agent)) impl_->crowd->removeAgent(agent);
}

void NavCrowd::setParams(int agent, const NavAgentParams& params) {
    if (!impl_ || !impl_->agent(agent)) return;
    const dtCrowdAgentParams p = toDetour(params);
    impl_->crowd->updateAgentParameters(agent, &p);
}

bool NavCrowd::setTarget(int agent, Vec3 target) {
    if (!impl_ || !impl_->agent(agent)) return false;
    float at[3];
    impl_->toMesh(target, at);
    float snapped[3];
    // The smallest box goes first, so an ordinary target costs a small search. A point 5 m to the
    // side of the mesh misses the first box and is caught by the second.
    for (const auto& reach : kTargetReach) {
        if (const dtPolyRef ref = impl_->mesh->nearest(at, reach, snapped)) {
            return impl_->crowd->requestMoveTarget(agent, ref, snapped);
        }
    }
    // With no mesh in reach the earlier target is dropped as well; otherwise the agent would walk
    // on to a place nobody asks for any more.
    impl_->crowd->resetMoveTarget(agent);
    return false;
}

void NavCrowd::stop(int agent) {
    if (!impl_ || !impl_->agent(agent)) return;
    impl_->crowd->resetMoveTarget(agent);
    dtCrowdAgent* a = impl_->editable(agent);
    // Dropping the target alone would let the agent brake over several updates. Zeroing the
    // velocities stops it at once and makes it eligible for parking in update().
    dtVset(a->vel, 0, 0, 0);
    dtVset(a->nvel, 0, 0, 0);
    dtVset(a->dvel, 0, 0, 0);
    a->desiredSpeed = 0;
}

// The checks come before the first change, so a false result leaves the agent as it was. On
// success its motion is wiped and its target, if it had one, is requested again.
bool NavCrowd::teleport(int agent, Vec3 position) {
    dtCrowdAgent* a = impl_ ? impl_->editable(agent) : nullptr;
    if (!a) return false;
    float at[3];
    impl_->toMesh(position, at);
    float snapped[3];
    const dtPolyRef ref = impl_->mesh->nearest(at, kPlaceReach, snapped);
    if (!ref) return false;
    const bool hadTarget = a->targetState != DT_CROWDAGENT_TARGET_NONE;
    float target[3];
    // Copied out now because the path has to be planned afresh from the new place, and the request
    // at the end needs both the point and its polygon.
    dtVcopy(target, a->targetPos);
    const dtPolyRef targetRef = a->targetRef;
    // The same reset that adding an agent does, in place.
    a->corridor.reset(ref, snapped);
    a->boundary.reset();
    a->partial = false;
    a->topologyOptTime = 0;
    a->targetReplanTime = 0;
    a->nneis = 0;
    a->ncorners = 0;
    dtVset(a->dvel, 0, 0, 0);
    dtVset(a->nvel, 0, 0, 0);
    dtVset(a->vel, 0, 0, 0);
    dtVcopy(a->npos, snapped);
    a->desiredSpeed = 0;
    a->state = DT_CROWDAGENT_STATE_WALKING;
    if (hadTarget && targetRef) {
        impl_->crowd->requestMoveTarget(agent, targetRef, target);
    } else {
        impl_->crowd->resetMoveTarget(agent);
    }
    return true;
}

void NavCrowd::update(float dt) {
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!impl_ || !(dt > 0.f)) return;
    // Agents standing still with nowhere to go sit the update out: it would only look for
    // neighbours to push them off. They come back the update after they get a target.
    auto& parked = impl_->parked;
    parked.clear();
    for (int i = 0; i < impl_->crowd->getAgentCount(); ++i) {
        dtCrowdAgent* a = impl_->editable(i);
        // The exact comparison with zero works because stop() and teleport() set the velocity to
        // exactly zero. An agent still braking stays in the update until it stands.
        if (a && a->targetState == DT_CROWDAGENT_TARGET_NONE && dtVlenSqr(a->vel) == 0.f) {
            a->active = false;
            parked.push_back(a);
        }
    }
    impl_->crowd->update(dt, nullptr);
    // While the flag is off, agent() and editable() take the slot for free, so it must be back on
    // before any other method runs. The pointers in `parked` serve within this call alone; the
    // vector is a member to reuse its memory.
    for (dtCrowdAgent* a : parked) a->active = true;
}

Vec3 NavCrowd::position(int agent) const {
    const dtCrowdAgent* a = impl_ ? impl_->agent(agent) : nullptr;
    return a ? impl_->ground(a->npos) : Vec3{0.f};
}

Vec3 NavCrowd::velocity(int agent) const {
    const dtCrowdAgent* a = impl_ ? impl_->agent(agent) : nullptr;
    return a ? Vec3{a->vel[0], a->vel[1], a->vel[2]} : Vec3{0.f};
}

std::optional<Vec3> NavCrowd::target(int agent) const {
    const dtCrowdAgent* a = impl_ ? impl_->agent(agent) : nullptr;
    if (!a || a->targetState == DT_CROWDAGENT_TARGET_NONE ||
        a->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        return {};
    }
    // The point on the mesh that setTarget() settled on, which may differ from the one it was
    // given.
    return impl_->ground(a->targetPos);
}

float NavCrowd::remainingDistance(int agent) const {
    const dtCrowdAgent* a = impl_ ? impl_->agent(agent) : nullptr;
    if (!a || a->targetState == DT_CROWDAGENT_TARGET_NONE ||
        a->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        return 0.f;
    }
    // Until a path is ready there are no corners to follow, so the straight line stands in for it.
    if (a->targetState != DT_CROWDAGENT_TARGET_VALID || a->ncorners == 0) {
        return distance(a->npos, a->targetPos);
    }
    float total = 0;
    const float* from = a->npos;
    for (int i = 0; i < a->ncorners; ++i) {
        const float* corner = &a->cornerVerts[i * 3];
        total += distance(from, corner);
        from = corner;
    }
    // Detour keeps just the next few corners. If the last is not the path's end, the rest is taken
    // as a straight line and can come out too short. Legs of 3 m and 4 m with 10 m left beyond
    // give 17.
    if (!(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END)) total += distance(from, a->targetPos);
    return total;
}

}  // namespace platform
