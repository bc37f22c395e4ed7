// EnemyWave: one wave of a level segment: where its enemies are created, the patrol points they
// take, which enemies, whether they come by helicopter, and the wait before it is created.
#pragma once

#include <vector>

#include "game/flow/EnemyModel.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game {

class EnemyWave : public platform::Component {
public:
    std::vector<platform::Ref<platform::Transform>> enemyGenPoint;     // the enemy of model i at point i
    std::vector<platform::Ref<platform::Transform>> enemyPatrolPoint;  // each carries an EnemyPoint
    std::vector<EnemyModel> enemyModelList;
    bool isInCop = false;
    float delayGenerate = 0;  // seconds

    static void describe(platform::Fields<EnemyWave>& f) {
        f.field("enemyGenPoint", &EnemyWave::enemyGenPoint);
        f.field("enemyPatrolPoint", &EnemyWave::enemyPatrolPoint);
        f.field("enemyModelList", &EnemyWave::enemyModelList);
        f.field("isInCop", &EnemyWave::isInCop);
        f.field("delayGenerate", &EnemyWave::delayGenerate);
    }
};

}  // namespace game
