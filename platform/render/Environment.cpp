// Environment registers with the renderer while it is live.
#include "platform/render/Environment.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace platform {

void Environment::onEnable() { engine().service<Renderer>().add(*this); }
void Environment::onDisable() { engine().service<Renderer>().remove(*this); }

RIDGELINE_COMPONENT(Environment)

}  // namespace platform
