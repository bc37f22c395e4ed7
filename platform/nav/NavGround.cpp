// Ground markers only register; NavWorld reads their colliders when it bakes.
#include "platform/nav/NavGround.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavWorld.h"

namespace platform {

void NavGround::onEnable() { engine().service<NavWorld>().addMarker(*this); }

void NavGround::onDisable() {
    if (NavWorld* w = engine().findService<NavWorld>()) w->removeMarker(*this);
}

void NavGround::describe(Fields<NavGround>& f) { f.field("includeChildren", &NavGround::includeChildren); }

RIDGELINE_COMPONENT(NavGround)

}  // namespace platform
