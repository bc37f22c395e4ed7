// EnemyBase registers as a component of its own: a level's enemy templates can carry it while an
// enemy kind has no behaviour yet.
#include "game/enemies/EnemyBase.h"

#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyWeapon.h"

namespace game {

void EnemyBase::describe(platform::Fields<EnemyBase>& f) { describeBase(f); }

RIDGELINE_COMPONENT(EnemyBase)

}  // namespace game
