// The crowd in a web page: the navigation module's crowd, plus the snapping, instant stops and
// teleports that the crowd lacks, as on the desktop.
#include <array>
#include <cmath>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/web/NavWebImpl.h"

namespace platform {
namespace {

// How far off the mesh a position may be and still count as on it.
constexpr float kPlaceReach[3] = {1.0f, 2.0f, 1.0f};
// Ever wider boxes to find the mesh point nearest to a destination.
constexpr float kTargetReach[][3] = {{2.f, 4.f, 2.f}, {20.f, 20.f, 20.f}, {500.f, 200.f, 500.f}};

// The crowd's own numbers for agent and target states and corner flags.
constexpr int kStateInvalid = 0;
// Target states 0 and 1 count as having no destination. A state other than these and kTargetValid
// is a request still being worked on.
constexpr int kTargetNone = 0;
constexpr int kTargetFailed = 1;
constexpr int kTargetValid = 2;
// A bit tested with &, so other flags may be set beside it.
constexpr int kCornerEnd = 2;
constexpr int kAnticipateTurns = 1, kOptimizeVisibility = 8, kOptimizeTopology = 16;
// Sizes both the raw buffer and cornerVerts, and tells the module how many corners to write, so
// the three must change together.
constexpr int kMaxCorners = 4;

// The same choices as the desktop crowd: no velocity-sampling avoidance or separation steering,
// which keep an agent about its radius off the already eroded mesh edge.
std::array<float, 9> agentParams(const NavAgentParams& p) {
    // The order is the one ridgeline_crowd_add reads. A radius of 0.5 gives a collision range of 6
    // and a path range of 15; the flags add up to 25, sent as a float like the rest.
    return {p.radius, p.height, p.maxAcceleration, p.maxSpeed, p.radius * 12.f, p.radius * 30.f, 0.f,
            static_cast<float>(kAnticipateTurns | kOptimizeVisibility | kOptimizeTopology), 0.f};
}

// A copy of one agent's state. Its positions are in mesh heights, so they need ground() before
// they leave the crowd.
struct AgentView {
    int state = 0;
    int targetState = 0;
    float pos[3]{};
    float vel[3]{};
    float target[3]{};
    int corners = 0;
    int lastFlags = 0;
    float cornerVerts[kMaxCorners * 3]{};
};

float distance(const float* a, const float* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

// Owns the module's crowd but only borrows the mesh, which must outlive it: adding, targeting and
// teleporting query it.
struct NavCrowd::Impl {
    const NavMesh::Impl* mesh = nullptr;
    int handle = 0;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (handle) ridgeline_crowd_free(handle);
    }

    // Also serves as the validity check of the public methods: a negative index or a free slot
    // gives nullopt.
    std::optional<AgentView> agent(int i) const {
        // 13 leading numbers and 4 corners of 3 make 25 floats.
        float raw[13 + kMaxCorners * 3];
        if (i < 0 || !ridgeline_crowd_agent(handle, i, raw, kMaxCorners)) return std::nullopt;
        AgentView a;
        a.state = static_cast<int>(raw[0]);
        a.targetState = static_cast<int>(raw[1]);
        for (int k = 0; k < 3; ++k) {
            a.pos[k] = raw[2 + k];
            a.vel[k] = raw[5 + k];
            a.target[k] = raw[8 + k];
        }
        a.corners = static_cast<int>(raw[11]);
        a.lastFlags = static_cast<int>(raw[12]);
        for (int k = 0; k < a.corners * 3; ++k) a.cornerVerts[k] = raw[13 + k];
        return a;
    }
    // Undoes toMesh(). With a cell height of 0.2 the lift is 0.1, so a mesh point at y 1.1 is
    // reported at 1.0.
    Vec3 ground(const float* p) const { return {p[0], p[1] - mesh->lift, p[2]}; }
    void toMesh(Vec3 p, float* out) const {
        out[0] = p.x;
        out[1] = p.y + mesh->lift;
        out[2] = p.z;
    }
};

NavCrowd::NavCrowd() = default;

NavCrowd::NavCrowd(const NavMesh& mesh) {
    // impl_ stays null here and when the module gives no crowd; the other methods then do nothing
    // or return their neutral value.
    if (mesh.empty()) return;
    auto impl = std::make_unique<Impl>();
    impl->mesh = mesh.impl();
    impl->handle = ridgeline_crowd_new(impl->mesh->handle, kMaxAgents, 2.f);
    if (impl->handle <= 0) return;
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
    // A position with no mesh in reach is refused rather than moved far away.
    if (!impl_->mesh->nearest(at, kPlaceReach, snapped)) return -1;
    const auto p = agentParams(params);
    const int i = ridgeline_crowd_add(impl_->handle, snapped, p.data());
    if (i < 0) return -1;
    // The module can hand out a slot and still leave the agent invalid; the slot is given back so
    // that it is not used up.
    if (impl_->agent(i)->state == kStateInvalid) {
        ridgeline_crowd_remove(impl_->handle, i);
        return -1;
    }
    return i;
}

void NavCrowd::remove(int agent) {
    if (impl_ && impl_->agent(agent)) ridgeline_crowd_remove(impl_->handle, agent);
}

void NavCrowd::setParams(int agent, const NavAgentParams& params) {
    if (!impl_ || !impl_->agent(agent)) return;
    const auto p = agentParams(params);
    ridgeline_crowd_set_params(impl_->handle, agent, p.data());
}

bool NavCrowd::setTarget(int agent, Vec3 target) {
    if (!impl_ || !impl_->agent(agent)) return false;
    float at[3];
    impl_->toMesh(target, at);
    float snapped[3];
    // The smallest box that finds mesh wins. A point 10 units beside the mesh misses the first box
    // and is caught by the second.
    for (const auto& reach : kTargetReach) {
        if (const unsigned ref = impl_->mesh->nearest(at, reach, snapped)) {
            return ridgeline_crowd_request_target(impl_->handle, agent, ref, snapped) != 0;
        }
    }
    // With no mesh even in the widest box the earlier target is dropped, so the agent does not
    // walk on to an outdated destination.
    ridgeline_crowd_reset_target(impl_->handle, agent);
    return false;
}

void NavCrowd::stop(int agent) {
    if (impl_ && impl_->agent(agent)) ridgeline_crowd_halt(impl_->handle, agent);
}

// Uses the short placing reach, not the widening boxes of setTarget(). On failure the agent stays
// where it was and keeps its target.
bool NavCrowd::teleport(int agent, Vec3 position) {
    if (!impl_ || !impl_->agent(agent)) return false;
    float at[3];
    impl_->toMesh(position, at);
    float snapped[3];
    const unsigned ref = impl_->mesh->nearest(at, kPlaceReach, snapped);
    if (!ref) return false;
    ridgeline_crowd_teleport(impl_->handle, agent, ref, snapped);
    return true;
}

void NavCrowd::update(float dt) {
    if (impl_ && dt > 0.f) ridgeline_crowd_update(impl_->handle, dt);
}

Vec3 NavCrowd::position(int agent) const {
    const auto a = impl_ ? impl_->agent(agent) : std::nullopt;
    return a ? impl_->ground(a->pos) : Vec3{0.f};
}

// A velocity has no height offset, so no lift is taken off.
Vec3 NavCrowd::velocity(int agent) const {
    const auto a = impl_ ? impl_->agent(agent) : std::nullopt;
    return a ? Vec3{a->vel[0], a->vel[1], a->vel[2]} : Vec3{0.f};
}

// setTarget() passes on the snapped point, so this can differ from the destination that was asked
// for.
std::optional<Vec3> NavCrowd::target(int agent) const {
    const auto a = impl_ ? impl_->agent(agent) : std::nullopt;
    if (!a || a->targetState == kTargetNone || a->targetState == kTargetFailed) return {};
    return impl_->ground(a->target);
}

// With the agent at the origin and corners at (3,0,0) and (3,0,4), the length is 3 + 4 = 7. If the
// last corner is not the end and the target is (3,0,10), another 6 makes 13.
float NavCrowd::remainingDistance(int agent) const {
    const auto a = impl_ ? impl_->agent(agent) : std::nullopt;
    if (!a || a->targetState == kTargetNone || a->targetState == kTargetFailed) return 0.f;
    // Without a finished path the straight line stands in, which may be shorter than the real
    // walk.
    if (a->targetState != kTargetValid || a->corners == 0) return distance(a->pos, a->target);
    float total = 0;
    const float* from = a->pos;
    for (int i = 0; i < a->corners; ++i) {
        const float* corner = &a->cornerVerts[i * 3];
        total += distance(from, corner);
        from = corner;
    }
    // The corner list is short, so a long path can go on past it; that rest is estimated as a
    // straight line.
    if (!(a->lastFlags & kCornerEnd)) total += distance(from, a->target);
    return total;
}

}  // namespace platform
