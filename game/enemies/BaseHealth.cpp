// BaseHealth: the message entry point of every health component.
#include "game/enemies/BaseHealth.h"

#include "game/enemies/EnemyBase.h"
#include "game/trace/EventBus.h"

namespace game {

void BaseHealth::TakeDamage(platform::Vec3, platform::Vec3, float, platform::Ref<platform::Collider>,
                            platform::Ref<platform::SceneObject>) {}

void BaseHealth::HitCallback(const DamageInfo& damageInfo) {
    // A virtual call, so the derived health's override runs. HitCallback itself is final;
    // subclasses change their response through TakeDamage alone.
    TakeDamage(damageInfo.location, damageInfo.direction, damageInfo.damage, damageInfo.bodyPart,
               damageInfo.origin);
}

void BaseHealth::TraceHit(EnemyBase* enemy, float damage, float healthLeft) {
    // A null enemy is still traced, with no id and the type "None"; both tests keep the pointer
    // from being followed.
    raise(engine(), events::EnemyHit{enemy ? std::optional(enemy->TraceId()) : std::nullopt,
                                     enemy ? platform::enumName(enemy->currentType) : "None", damage, healthLeft});
}

}  // namespace game
