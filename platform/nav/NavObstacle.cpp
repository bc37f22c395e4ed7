// Obstacle markers only register; NavWorld reads their colliders when it bakes.
#include "platform/nav/NavObstacle.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavWorld.h"

namespace platform {

void NavObstacle::onEnable() { engine().service<NavWorld>().addMarker(*this); }

void NavObstacle::onDisable() {
    if (NavWorld* w = engine().findService<NavWorld>()) w->removeMarker(*this);
}

void NavObstacle::describe(Fields<NavObstacle>& f) {
    f.field("includeChildren", &NavObstacle::includeChildren);
}

RIDGELINE_COMPONENT(NavObstacle)

}  // namespace platform
