// Direct kills of blasts and kill zones.
#include "game/enemies/Kills.h"

#include "game/enemies/CarHealth.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyHealth.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

platform::SceneObject& RootObject(platform::SceneObject& o) {
    platform::Transform* t = &o.transform();
    while (t->parent()) t = t->parent();
    return t->object();
}

EnemyHealth* LivingSoldierOf(const platform::Collider& collider) {
    EnemyHealth* health = RootObject(collider.object()).getComponent<EnemyHealth>();
    return health && !health->dead ? health : nullptr;
}

void ExplosionKillBy(EnemyHealth& health, const char* cause) {
    if (EnemyBase* enemy = health.enemyController.get()) enemy->deathCause = cause;
    health.ExplosionKill();
}

int TraceIdOf(EnemyHealth& health) {
    EnemyBase* enemy = health.enemyController.get();
    return enemy ? enemy->TraceId() : 0;
}

void KillCarBy(CarHealth& health, const char* cause) {
    if (EnemyBase* car = health.carController.get()) car->deathCause = cause;
    health.Kill();
}

}  // namespace game
