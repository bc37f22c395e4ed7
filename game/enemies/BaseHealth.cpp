// BaseHealth: the message entry point of every health component.
#include "game/enemies/BaseHealth.h"

namespace game {

void BaseHealth::TakeDamage(platform::Vec3, platform::Vec3, float, platform::Ref<platform::Collider>,
                            platform::Ref<platform::SceneObject>) {}

void BaseHealth::HitCallback(const DamageInfo& damageInfo) {
    TakeDamage(damageInfo.location, damageInfo.direction, damageInfo.damage, damageInfo.bodyPart,
               damageInfo.origin);
}

}  // namespace game
