// The crowd's raw calls in a web page: the navigation module's crowd, through web/nav-library.js.
#include <cstring>

#include "platform/nav/NavCrowdCalls.h"
#include "platform/nav/web/NavWebImpl.h"

namespace platform::crowdcalls {

// A handle above zero names a crowd in the module; zero means there is none.
struct Crowd {
    int handle = 0;
};

// Also runs for a Crowd whose creation failed, so the module is called only for a real handle.
void FreeCrowd::operator()(Crowd* c) const {
    if (c->handle > 0) ridgeline_crowd_free(c->handle);
    delete c;
}

namespace {

// Radius, height, max acceleration, max speed, collision range, path range, separation, update
// flags, avoidance type: the order the library reads them in.
struct Params {
    // The flags and the avoidance type travel as floats too, so that one array carries all the
    // settings.
    float values[9];
    explicit Params(const AgentSettings& s)
        : values{s.radius,
                 s.height,
                 s.maxAcceleration,
                 s.maxSpeed,
                 s.collisionQueryRange,
                 s.pathOptimizationRange,
                 s.separationWeight,
                 static_cast<float>(s.updateFlags),
                 static_cast<float>(s.obstacleAvoidanceType)} {}
};

}  // namespace

// When the module gives no handle, the wrapper is deleted on return and the caller gets null.
CrowdPtr open(const NavMesh::Impl& mesh, int maxAgents, float maxRadius) {
    CrowdPtr c(new Crowd);
    c->handle = ridgeline_crowd_new(mesh.handle, maxAgents, maxRadius);
    return c->handle > 0 ? std::move(c) : nullptr;
}

unsigned nearest(const NavMesh::Impl& mesh, const float* p, const float* reach, float* out) {
    return mesh.nearest(p, reach, out);
}

float lift(const NavMesh::Impl& mesh) { return mesh.lift; }

// The temporary Params lives until the call returns, so the pointer to its values is good only
// during the call.
int add(Crowd& c, const float* position, const AgentSettings& settings) {
    return ridgeline_crowd_add(c.handle, position, Params(settings).values);
}

void remove(Crowd& c, int agent) { ridgeline_crowd_remove(c.handle, agent); }

void setSettings(Crowd& c, int agent, const AgentSettings& settings) {
    ridgeline_crowd_set_params(c.handle, agent, Params(settings).values);
}

bool requestTarget(Crowd& c, int agent, unsigned ref, const float* position) {
    return ridgeline_crowd_request_target(c.handle, agent, ref, position) != 0;
}

void resetTarget(Crowd& c, int agent) { ridgeline_crowd_reset_target(c.handle, agent); }

// Asks for no corners, so the 15 fixed floats are enough. If the module reports no such agent, out
// is left untouched.
bool view(const Crowd& c, int agent, AgentView& out) {
    float raw[15];
    if (!ridgeline_crowd_agent(c.handle, agent, raw, 0)) return false;
    out.state = static_cast<int>(raw[0]);
    out.targetState = static_cast<int>(raw[1]);
    out.partial = raw[2] != 0.f;
    for (int k = 0; k < 3; ++k) {
        out.pos[k] = raw[3 + k];
        out.vel[k] = raw[6 + k];
        out.target[k] = raw[9 + k];
    }
    // This float slot carries the reference's bits, not its value, so they are copied. A cast
    // would lose them: the bits of reference 3 read as a float are about 4e-45, which would
    // convert to 0.
    std::memcpy(&out.targetRef, &raw[12], sizeof out.targetRef);
    return true;
}

// Corners follow the 15 fixed values, three floats each: two corners fill raw[15] to raw[20]. The
// buffer is sized for kMaxCorners, the limit passed to the module, and the loop relies on the
// returned count keeping to it. Without an agent, out keeps what the caller put there.
void corners(const Crowd& c, int agent, AgentCorners& out) {
    float raw[15 + kMaxCorners * 3];
    if (!ridgeline_crowd_agent(c.handle, agent, raw, kMaxCorners)) return;
    out.count = static_cast<int>(raw[13]);
    out.lastFlags = static_cast<int>(raw[14]);
    for (int k = 0; k < out.count * 3; ++k) out.verts[k] = raw[15 + k];
}

void setActive(Crowd& c, int agent, bool active) { ridgeline_crowd_set_active(c.handle, agent, active ? 1 : 0); }

void halt(Crowd& c, int agent) { ridgeline_crowd_halt(c.handle, agent); }

void place(Crowd& c, int agent, unsigned ref, const float* position) {
    ridgeline_crowd_place(c.handle, agent, ref, position);
}

void update(Crowd& c, float dt) { ridgeline_crowd_update(c.handle, dt); }

}  // namespace platform::crowdcalls
