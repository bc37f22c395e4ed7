// Short-lived effects go by themselves.
#include "game/enemies/AutoDestroy.h"

#include "platform/core/Engine.h"

namespace game {

void AutoDestroy::onStart() { engine().destroy(object(), kLifetime); }

RIDGELINE_COMPONENT(AutoDestroy)

}  // namespace game
