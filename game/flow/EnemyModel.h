// EnemyModel: one enemy of a wave, as the level template describes it.
#pragma once

#include "game/enemies/EnemyBase.h"
#include "platform/core/Fields.h"

namespace game {

struct EnemyModel {
    platform::TemplateRef enemyTemplate;  // its root carries an EnemyBase kind
    EnemyBase::ENEMY_TYPE enemyType = EnemyBase::ENEMY_TYPE::None;
    float maxHP = 0;
    float moveSpeed = 0;

    static void describe(platform::Fields<EnemyModel>& f) {
        f.field("enemyTemplate", &EnemyModel::enemyTemplate);
        f.field("enemyType", &EnemyModel::enemyType);
        f.field("maxHP", &EnemyModel::maxHP);
        f.field("moveSpeed", &EnemyModel::moveSpeed);
    }
};

}  // namespace game
