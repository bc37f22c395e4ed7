// The crowd's rules above either backend's raw calls: snapping onto the mesh, instant stops,
// teleports, and the still agents parked out of each update.
#include "platform/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/nav/NavCrowdCalls.h"

namespace platform {
namespace {

namespace calls = crowdcalls;

// How far off the mesh a position may be and still count as on it.
constexpr float kPlaceReach[3] = {1.0f, 2.0f, 1.0f};
// Ever wider boxes to find the mesh point nearest to a destination.
constexpr float kTargetReach[][3] = {{2.f, 4.f, 2.f}, {20.f, 20.f, 20.f}, {500.f, 200.f, 500.f}};

calls::AgentSettings settingsOf(const NavAgentParams& p) {
    calls::AgentSettings s;
    s.radius = p.radius;
    s.height = p.height;
    s.maxAcceleration = p.maxAcceleration;
    s.maxSpeed = p.maxSpeed;
    s.collisionQueryRange = p.radius * 12.f;
    s.pathOptimizationRange = p.radius * 30.f;
    // No velocity-sampling avoidance or separation steering: both keep an agent about its
    // radius off the mesh edge, which is already eroded by that radius, so points beside cover
    // were never reached. Overlapping agents are still pushed apart by the crowd.
    s.separationWeight = 0.f;
    s.updateFlags = calls::kAnticipateTurns | calls::kOptimizeVisibility | calls::kOptimizeTopology;
    s.obstacleAvoidanceType = 0;
    return s;
}

float distance(const float* a, const float* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

bool hasTarget(const calls::AgentView& a) {
    return a.targetState != calls::kTargetNone && a.targetState != calls::kTargetFailed;
}

}  // namespace

struct NavCrowd::Impl {
    const NavMesh::Impl* mesh = nullptr;
    calls::CrowdPtr crowd;
    float lift = 0;
    std::vector<int> used;    // the slots of live agents, ascending
    std::vector<int> parked;  // scratch of update()

    std::optional<calls::AgentView> agent(int i) const {
        calls::AgentView a;
        if (i < 0 || !calls::view(*crowd, i, a)) return std::nullopt;
        return a;
    }
    Vec3 ground(const float* p) const { return {p[0], p[1] - lift, p[2]}; }
    // The polygon and point of the mesh nearest to `p` within `reach`; 0 when there is none.
    unsigned snap(Vec3 p, const float* reach, float* out) const {
        const float at[3] = {p.x, p.y + lift, p.z};
        return calls::nearest(*mesh, at, reach, out);
    }
};

NavCrowd::NavCrowd() = default;

NavCrowd::NavCrowd(const NavMesh& mesh) {
    if (mesh.empty()) return;
    auto impl = std::make_unique<Impl>();
    impl->mesh = mesh.impl();
    impl->lift = calls::lift(*impl->mesh);
    impl->crowd = calls::open(*impl->mesh, kMaxAgents, 2.f);
    if (impl->crowd) impl_ = std::move(impl);
}

NavCrowd::~NavCrowd() = default;
NavCrowd::NavCrowd(NavCrowd&&) noexcept = default;
NavCrowd& NavCrowd::operator=(NavCrowd&&) noexcept = default;

int NavCrowd::add(Vec3 position, const NavAgentParams& params) {
    if (!impl_) return -1;
    float snapped[3];
    if (!impl_->snap(position, kPlaceReach, snapped)) return -1;
    const int i = calls::add(*impl_->crowd, snapped, settingsOf(params));
    if (i < 0) return -1;
    if (impl_->agent(i)->state == calls::kStateInvalid) {
        calls::remove(*impl_->crowd, i);
        return -1;
    }
    auto& used = impl_->used;
    used.insert(std::lower_bound(used.begin(), used.end(), i), i);
    return i;
}

void NavCrowd::remove(int agent) {
    if (!impl_ || !impl_->agent(agent)) return;
    calls::remove(*impl_->crowd, agent);
    std::erase(impl_->used, agent);
}

void NavCrowd::setParams(int agent, const NavAgentParams& params) {
    if (impl_ && impl_->agent(agent)) calls::setSettings(*impl_->crowd, agent, settingsOf(params));
}

bool NavCrowd::setTarget(int agent, Vec3 target) {
    if (!impl_ || !impl_->agent(agent)) return false;
    float snapped[3];
    for (const auto& reach : kTargetReach)
        if (const unsigned ref = impl_->snap(target, reach, snapped))
            return calls::requestTarget(*impl_->crowd, agent, ref, snapped);
    calls::resetTarget(*impl_->crowd, agent);
    return false;
}

void NavCrowd::stop(int agent) {
    if (!impl_ || !impl_->agent(agent)) return;
    calls::resetTarget(*impl_->crowd, agent);
    calls::halt(*impl_->crowd, agent);
}

bool NavCrowd::teleport(int agent, Vec3 position) {
    const auto a = impl_ ? impl_->agent(agent) : std::nullopt;
    if (!a) return false;
    float snapped[3];
    const unsigned ref = impl_->snap(position, kPlaceReach, snapped);
    if (!ref) return false;
    calls::place(*impl_->crowd, agent, ref, snapped);
    calls::halt(*impl_->crowd, agent);
    // Then on to where it was going, planned from the new place.
    if (a->targetState != calls::kTargetNone && a->targetRef)
        calls::requestTarget(*impl_->crowd, agent, a->targetRef, a->target);
    else
        calls::resetTarget(*impl_->crowd, agent);
    return true;
}

void NavCrowd::update(float dt) {
    if (!impl_ || !(dt > 0.f)) return;
    // Agents standing still with nowhere to go sit the update out: it would only look for
    // neighbours to push them off. They come back the update after they get a target.
    calls::Crowd& crowd = *impl_->crowd;
    auto& parked = impl_->parked;
    parked.clear();
    for (const int i : impl_->used) {
        const auto a = impl_->agent(i);
        if (a && a->targetState == calls::kTargetNone &&
            a->vel[0] * a->vel[0] + a->vel[1] * a->vel[1] + a->vel[2] * a->vel[2] == 0.f) {
            calls::setActive(crowd, i, false);
            parked.push_back(i);
        }
    }
    calls::update(crowd, dt);
    for (const int i : parked) calls::setActive(crowd, i, true);
}

Vec3 NavCrowd::position(int agent) const {
    const auto a = impl_ ? impl_->agent(agent) : std::nullopt;
    return a ? impl_->ground(a->pos) : Vec3{0.f};
}

Vec3 NavCrowd::velocity(int agent) const {
    const auto a = impl_ ? impl_->agent(agent) : std::nullopt;
    return a ? Vec3{a->vel[0], a->vel[1], a->vel[2]} : Vec3{0.f};
}

std::optional<Vec3> NavCrowd::target(int agent) const {
    const auto a = impl_ ? impl_->agent(agent) : std::nullopt;
    if (!a || !hasTarget(*a)) return {};
    return impl_->ground(a->target);
}

bool NavCrowd::partialPath(int agent) const {
    const auto a = impl_ ? impl_->agent(agent) : std::nullopt;
    return a && a->partial;
}

float NavCrowd::remainingDistance(int agent) const {
    const auto a = impl_ ? impl_->agent(agent) : std::nullopt;
    if (!a || !hasTarget(*a)) return 0.f;
    calls::AgentCorners c;
    if (a->targetState == calls::kTargetValid) calls::corners(*impl_->crowd, agent, c);
    if (c.count == 0) return distance(a->pos, a->target);
    float total = 0;
    const float* from = a->pos;
    for (int i = 0; i < c.count; ++i) {
        const float* corner = &c.verts[i * 3];
        total += distance(from, corner);
        from = corner;
    }
    if (!(c.lastFlags & calls::kCornerEnd)) total += distance(from, a->target);
    return total;
}

}  // namespace platform
