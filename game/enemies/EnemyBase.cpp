// EnemyBase registers as a component of its own: a level's enemy templates can carry it while an
// enemy kind has no behaviour yet.
#include "game/enemies/EnemyBase.h"

#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"

namespace game {

void EnemyBase::LeaveLevel() {
    const GameManager* gm = GameManager::instance;
    if (GameLevelData* level = gm ? gm->levelData.get() : nullptr) level->EnemyDied(*this);
}

void EnemyBase::describe(platform::Fields<EnemyBase>& f) { describeBase(f); }

RIDGELINE_COMPONENT(EnemyBase)

}  // namespace game
