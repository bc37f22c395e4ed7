// The agent's side: settings and requests. The walking itself is NavWorld's per-frame pass.
#include "platform/nav/NavAgent.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavWorld.h"

namespace platform {

void NavAgent::setDestination(Vec3 destination) {
    destination_ = destination;
    hasDestination_ = true;
    arrived_ = false;
    if (world_) world_->plan(*this);
}

float NavAgent::remainingDistance() const {
    if (!hasPath()) return 0.f;
    return world_ ? world_->remainingDistance(*this) : glm::length(destination_ - transform().position());
}

void NavAgent::resetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (world_) world_->halt(*this);
}

Vec3 NavAgent::velocity() const { return world_ ? world_->velocity(*this) : Vec3{0.f}; }

void NavAgent::onEnable() { engine().service<NavWorld>().add(*this); }

void NavAgent::onDisable() {
    if (world_) world_->remove(*this);
    // Parked on a vehicle and switched on again later, it waits for a new destination.
    hasDestination_ = false;
    arrived_ = false;
}

void NavAgent::describe(Fields<NavAgent>& f) {
    f.field("speed", &NavAgent::speed);
    f.field("acceleration", &NavAgent::acceleration);
    f.field("angularSpeed", &NavAgent::angularSpeed);
    f.field("stoppingDistance", &NavAgent::stoppingDistance);
    f.field("radius", &NavAgent::radius);
    f.field("height", &NavAgent::height);
}

RIDGELINE_COMPONENT(NavAgent)

}  // namespace platform
