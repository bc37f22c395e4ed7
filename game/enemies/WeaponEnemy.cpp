// WeaponEnemy: nothing in the game asks the gun to hide its effects.
#include "game/enemies/WeaponEnemy.h"

namespace game {

void WeaponEnemy::HideFx() {}

RIDGELINE_COMPONENT(WeaponEnemy)

}  // namespace game
