// LevelSegment: the waves fought from one cover point, in order.
#pragma once

#include <vector>

#include "game/flow/EnemyWave.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace game {

struct LevelSegment {
    std::vector<platform::Ref<EnemyWave>> enemyWaves;

    static void describe(platform::Fields<LevelSegment>& f) { f.field("enemyWaves", &LevelSegment::enemyWaves); }
};

}  // namespace game
