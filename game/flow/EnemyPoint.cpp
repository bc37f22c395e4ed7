// Registers EnemyPoint with the loader.
#include "game/flow/EnemyPoint.h"

namespace game {

RIDGELINE_COMPONENT(EnemyPoint)

}  // namespace game
