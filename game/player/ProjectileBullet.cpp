// Registers the bullet kind with the loader.
#include "game/player/ProjectileBullet.h"

namespace game {

RIDGELINE_COMPONENT(ProjectileBullet)

}  // namespace game
