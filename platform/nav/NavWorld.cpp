// Baking from markers, placing agents on the mesh, and the per-frame walk: crowd update, then
// each walking agent's object follows its crowd position and turns towards where it goes.
#include "platform/nav/NavWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGround.h"
#include "platform/nav/NavMeshBaker.h"
#include "platform/nav/NavObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SizeText.h"

namespace platform {
namespace {

// An agent that gets this close counts as there even with no stopping distance; it is then
// put exactly on its destination.
constexpr float kArrival = 0.05f;
// Stopping a little inside the stopping distance leaves room for the small height difference
// between the mesh and the ground, so "within the stopping distance" holds in 3D too.
constexpr float kStopMargin = 0.02f;
// Crowd movement shorter than this leaves the object's transform alone.
constexpr float kMoved = 1e-4f;

std::string quoted(const Component& c) { return "\"" + c.object().name() + "\""; }

// The box a collider bakes as: boxes as they are, spheres and capsules as the boxes around them.
NavObstacleBox bakeBox(const Collider& c) {
    // A capsule of radius 0.5 and half segment 1 along y gets half extents 0.5, 1.5, 0.5: the
    // radius on each axis, plus the segment on its own.
    const PlacedShape p = c.placedShape();
    NavObstacleBox box{p.pose, p.shape.halfExtents};
    if (p.shape.kind == ShapeKind::Sphere) box.halfExtents = Vec3{p.shape.radius};
    if (p.shape.kind == ShapeKind::Capsule) {
        box.halfExtents = Vec3{p.shape.radius};
        box.halfExtents[p.shape.axis] += p.shape.halfSegment;
    }
    return box;
}

// Agents' own colliders are left out because they move: baked in, they would leave a hole or a
// floor where the agent happened to stand.
bool bakes(const Collider& c) {
    return c.isActiveAndEnabled() && !c.isTrigger() && c.sizeProblem().empty() &&
           !c.object().getComponentInParent<NavAgent>();
}

template <class Marker>
std::vector<Collider*> collidersOf(const Marker& m) {
    return m.includeChildren ? m.object().template getComponentsInChildren<Collider>()
                             : m.object().template getComponents<Collider>();
}

// Clamps to values the crowd can take. The constant comes first in each std::max, so a NaN setting
// yields the constant: the comparison with NaN is false and the first argument is returned.
NavAgentParams paramsOf(const NavAgent& a) {
    return {std::max(0.f, a.radius), std::max(0.01f, a.height), std::max(0.f, a.speed),
            std::max(0.f, a.acceleration)};
}

bool sameParams(const NavAgentParams& a, const NavAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxSpeed == b.maxSpeed &&
           a.maxAcceleration == b.maxAcceleration;
}

// Turns by at most maxDegrees. With 90 degrees to go and 30 allowed, it goes a third of the way.
// Returning early when the angle is within the limit also keeps a zero angle out of the division.
Quat turnTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = angleBetween(from, to);
    return angle <= maxDegrees ? to : slerpClamped(from, to, maxDegrees / angle);
}

}  // namespace

// The logging callback holds a reference to the engine, so the engine must outlive the cache.
NavWorld::NavWorld(Engine& engine)
    : engine_(engine), cache_(engine.config().cacheDir, [&engine](const std::string& line) { engine.log().line(line); }) {
    cache_.setShipped(engine.config().shippedBakesDir);
}

// Agents may outlive the service, so their back pointers and slots are cleared here.
NavWorld::~NavWorld() {
    for (NavAgent* a : agents_) {
        a->world_ = nullptr;
        a->slot_ = -1;
    }
}

void NavWorld::setSettings(const NavBakeSettings& settings) {
    settings_ = settings;
    requestBake();
}

const NavMesh& NavWorld::mesh() {
    ensureBaked();
    return mesh_;
}

void NavWorld::ensureBaked() {
    if (pending_) bake();
}

// A collider that also falls under a NavObstacle is not added as ground, even when a NavGround
// covers it; it goes in only through the obstacle loop.
NavGeometry NavWorld::gather() {
    NavGeometry g;
    for (const NavGround* m : grounds_) {
        int used = 0;
        for (const Collider* c : collidersOf(*m)) {
            if (!bakes(*c) || c->object().getComponentInParent<NavObstacle>()) continue;
            const NavObstacleBox box = bakeBox(*c);
            g.addGroundBox(box.pose, box.halfExtents);
            ++used;
        }
        if (used == 0) engine_.log().line("NavGround on " + quoted(*m) + " has no collider to walk on");
    }
    for (const NavObstacle* m : obstacles_) {
        for (const Collider* c : collidersOf(*m)) {
            if (!bakes(*c)) continue;
            const NavObstacleBox box = bakeBox(*c);
            g.addObstacle(box.pose, box.halfExtents);
        }
    }
    return g;
}

// Clearing the flag first means that a request made while the bake runs stays pending for the next
// one. Without markers the mesh simply becomes empty and nothing is logged.
bool NavWorld::bake() {
    pending_ = false;
    std::string problem;
    NavMesh fresh;
    if (!grounds_.empty() || !obstacles_.empty()) {
        fresh = cache_.bake(gather(), settings_, problem);
        if (fresh.empty()) {
            engine_.log().line("navigation: no mesh baked (" + problem + "); agents stay where they are");
        }
    }
    // The old crowd works on the old mesh, so it is dropped before that mesh is replaced, and the
    // new crowd is made only once mesh_ holds the new one.
    crowd_ = NavCrowd();
    mesh_ = std::move(fresh);
    crowd_ = NavCrowd(mesh_);
    // The slots belonged to the dropped crowd. Resetting the report flag lets an agent that is off
    // the new mesh be logged once more.
    for (NavAgent* a : agents_) {
        a->slot_ = -1;
        a->reportedOffMesh_ = false;
    }
    for (NavAgent* a : agents_) place(*a);
    return !mesh_.empty();
}

// Only registers the agent; it gets a crowd slot from the next bake, plan or step. A second call
// for a registered agent does nothing.
void NavWorld::add(NavAgent& agent) {
    if (agent.world_) return;
    agent.world_ = this;
    agent.slot_ = -1;
    agent.reportedOffMesh_ = false;
    agents_.push_back(&agent);
}

void NavWorld::remove(NavAgent& agent) {
    if (agent.world_ != this) return;
    if (agent.slot_ >= 0) crowd_.remove(agent.slot_);
    agent.slot_ = -1;
    agent.world_ = nullptr;
    std::erase(agents_, &agent);
}

// Asking for a bake only sets a flag, so many markers arriving together cost one bake unless
// something needs the mesh in between.
void NavWorld::addMarker(NavGround& m) {
    grounds_.push_back(&m);
    requestBake();
}

void NavWorld::removeMarker(NavGround& m) {
    std::erase(grounds_, &m);
    requestBake();
}

void NavWorld::addMarker(NavObstacle& m) {
    obstacles_.push_back(&m);
    requestBake();
}

void NavWorld::removeMarker(NavObstacle& m) {
    std::erase(obstacles_, &m);
    requestBake();
}

// Needs an agent with a valid slot. The sum in the finite check catches a NaN or infinity in one
// of the four values. The warning appears once and can appear again only after the settings have
// been good in between.
void NavWorld::applySettings(NavAgent& agent) {
    const bool bad = agent.radius < 0 || agent.height <= 0 || agent.speed < 0 || agent.acceleration < 0 ||
                     !std::isfinite(agent.radius + agent.height + agent.speed + agent.acceleration);
    if (bad && !agent.reportedBadSettings_) {
        engine_.log().line("NavAgent on " + quoted(agent) +
                           ": speed, acceleration and radius must not be negative and height must be "
                           "above zero; the nearest allowed values are used");
    }
    agent.reportedBadSettings_ = bad;
    const NavAgentParams p = paramsOf(agent);
    if (sameParams(p, agent.applied_)) return;
    agent.applied_ = p;
    crowd_.setParams(agent.slot_, p);
}

// Gives the agent a crowd slot at its object's position. On failure the slot stays negative and
// step tries again each frame, while reportedOffMesh_ keeps the log to one line.
bool NavWorld::place(NavAgent& agent) {
    const Vec3 at = agent.transform().position();
    agent.applied_ = paramsOf(agent);
    agent.slot_ = crowd_.add(at, agent.applied_);
    if (agent.slot_ < 0) {
        if (!agent.reportedOffMesh_) {
            engine_.log().line("NavAgent on " + quoted(agent) + ": " + sizeText(at) +
                               (mesh_.empty() ? " finds no navigation mesh (none is baked)"
                                              : " is not on the navigation mesh") +
                               "; it stays where it is");
        }
        agent.reportedOffMesh_ = true;
        return false;
    }
    agent.reportedOffMesh_ = false;
    // Two positions are remembered because the crowd may snap the agent to the mesh: lastPlaced_
    // reveals moves made by others, lastCrowdPosition_ reveals moves made by the crowd.
    agent.lastPlaced_ = at;
    agent.lastCrowdPosition_ = crowd_.position(agent.slot_);
    if (agent.hasPath()) target(agent);
    return true;
}

void NavWorld::target(NavAgent& agent) {
    if (crowd_.setTarget(agent.slot_, agent.destination_)) return;
    engine_.log().line("NavAgent on " + quoted(agent) + ": no navigation mesh near the destination " +
                       sizeText(agent.destination_) + "; it stays where it is");
    // Dropping the destination keeps the failed request from being repeated on the next placement.
    agent.hasDestination_ = false;
}

// The agent's destination_ must be set before this call. The bake may itself give the agent a
// slot, so the slot is tested only afterwards.
void NavWorld::plan(NavAgent& agent) {
    ensureBaked();
    if (agent.slot_ < 0) {
        place(agent);  // targets on success
        return;
    }
    target(agent);
}

void NavWorld::halt(NavAgent& agent) {
    if (agent.slot_ >= 0) crowd_.stop(agent.slot_);
}

// Without a slot there is no path to measure, so this is the straight line to the destination.
float NavWorld::remainingDistance(const NavAgent& agent) const {
    if (agent.slot_ < 0) return glm::length(agent.destination_ - agent.transform().position());
    return crowd_.remainingDistance(agent.slot_);
}

Vec3 NavWorld::velocity(const NavAgent& agent) const {
    return agent.slot_ >= 0 ? crowd_.velocity(agent.slot_) : Vec3{0.f};
}

void NavWorld::onPhase(FramePhase phase, Engine& engine) {
    if (phase == FramePhase::BeforeUpdate) ensureBaked();
    if (phase == FramePhase::AfterUpdate) step(engine.time().dt);
}

// Runs in three stages: bring agents and settings into the crowd, advance the crowd once, then
// copy the results to the objects. Markers may have changed during the update, hence the bake
// check here too.
void NavWorld::step(float dt) {
    ensureBaked();
    // A contact or per-frame hook may switch agents off meanwhile; walk a copy.
    const std::vector<NavAgent*> agents = agents_;
    for (NavAgent* a : agents) {
        if (a->world_ != this) continue;
        if (a->slot_ < 0) {
            place(*a);
            continue;
        }
        const Vec3 at = a->transform().position();
        if (glm::length(at - a->lastPlaced_) > 1e-3f) {
            // Moved by someone else: carry on from there.
            if (crowd_.teleport(a->slot_, at)) {
                a->lastPlaced_ = at;
                a->lastCrowdPosition_ = crowd_.position(a->slot_);
            } else {
                // The new spot was refused, so the slot is given up and place is tried from
                // scratch; it logs if that fails as well.
                crowd_.remove(a->slot_);
                a->slot_ = -1;
                place(*a);
                continue;
            }
        }
        applySettings(*a);
    }
    crowd_.update(dt);
    for (NavAgent* a : agents_) {
        if (a->slot_ >= 0) follow(*a, dt);
    }
}

// A shift below kMoved leaves lastCrowdPosition_ as it was, so slow drift adds up until it passes
// the threshold.
void NavWorld::follow(NavAgent& agent, float dt) {
    const Vec3 now = crowd_.position(agent.slot_);
    if (glm::length(now - agent.lastCrowdPosition_) > kMoved) {
        Transform& t = agent.transform();
        t.setPosition(now);
        const Vec3 v = crowd_.velocity(agent.slot_);
        const Vec3 flat{v.x, 0, v.z};
        // Height is ignored so that slopes do not tilt the agent, and at very low speed the
        // direction is too unsteady to turn by.
        if (glm::length(flat) > 0.05f) {
            t.setRotation(turnTowards(t.rotation(), lookRotation(flat), agent.angularSpeed * dt));
        }
        // Read back from the transform, not taken from now, so that any rounding there is not
        // mistaken by step for a move made by someone else.
        agent.lastPlaced_ = t.position();
        agent.lastCrowdPosition_ = now;
    }
    if (agent.hasPath()) arrive(agent);
}

// A stopping distance of 2 stops at 1.98; a distance of 0 stops at kArrival, 0.05, and then snaps
// to the target.
void NavWorld::arrive(NavAgent& agent) {
    const float stopAt = std::max(agent.stoppingDistance - kStopMargin, kArrival);
    if (!crowd_.target(agent.slot_) || crowd_.remainingDistance(agent.slot_) > stopAt) return;
    agent.arrived_ = true;
    // The target is copied before stop, which ends the crowd's request.
    const Vec3 end = *crowd_.target(agent.slot_);
    crowd_.stop(agent.slot_);
    if (agent.stoppingDistance <= kArrival && crowd_.teleport(agent.slot_, end)) {
        agent.transform().setPosition(end);
        agent.lastPlaced_ = agent.transform().position();
        agent.lastCrowdPosition_ = crowd_.position(agent.slot_);
    }
}

}  // namespace platform
