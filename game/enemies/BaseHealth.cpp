// BaseHealth: the message entry point of every health component.
#include "game/enemies/BaseHealth.h"

#include "game/enemies/EnemyBase.h"
#include "game/services/Trace.h"

namespace game {

// Turns a hit message into a TakeDamage call that derived targets override, with a base version
// that ignores the hit, and gives them a common trace line for reporting the result.
void BaseHealth::TakeDamage(platform::Vec3, platform::Vec3, float, platform::Ref<platform::Collider>,
                            platform::Ref<platform::SceneObject>) {}

void BaseHealth::HitCallback(const DamageInfo& damageInfo) {
    TakeDamage(damageInfo.location, damageInfo.direction, damageInfo.damage, damageInfo.bodyPart,
               damageInfo.origin);
}

// Pass the health after the damage is taken off, since the dead flag is worked out from it:
// exactly 0 already counts as dead. A null enemy is traced with a null id and the type "None".
void BaseHealth::TraceHit(EnemyBase* enemy, float damage, float healthLeft) {
    traceEvent(engine(), "enemy_hit", [&] {
        return nlohmann::json{{"id", enemy ? nlohmann::json(enemy->TraceId()) : nlohmann::json(nullptr)},
                              {"enemy", enemy ? platform::enumName(enemy->currentType) : "None"},
                              {"damage", damage},
                              {"health", healthLeft},
                              {"dead", healthLeft <= 0}};
    });
}

}  // namespace game
