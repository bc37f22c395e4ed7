// Registers EnemyWave with the loader.
#include "game/flow/EnemyWave.h"

namespace game {

RIDGELINE_COMPONENT(EnemyWave)

}  // namespace game
