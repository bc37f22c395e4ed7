// BaseHealth: the health family's base. Every target the player can shoot carries one; a hit
// arrives as "HitCallback" and is handed on to the overridable TakeDamage.
#pragma once

#include "game/enemies/DamageInfo.h"
#include "game/enemies/HitReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace game {

class EnemyBase;

class BaseHealth : public platform::Component, public HitReceiver {
public:
    using DamageInfo = game::DamageInfo;

    bool dead = false;  // set once the target has died; BaseHealth never clears it

    // The base version does nothing.
    virtual void TakeDamage(platform::Vec3 location, platform::Vec3 direction, float damage,
                            platform::Ref<platform::Collider> bodyPart,
                            platform::Ref<platform::SceneObject> origin);

    // Dispatches to the derived TakeDamage with the record's fields in order.
    void HitCallback(const DamageInfo& damageInfo) final;

protected:
    // The "enemy_hit" trace line of a hit on `enemy` (may be null): the damage and the health left.
    void TraceHit(EnemyBase* enemy, float damage, float healthLeft);
};

}  // namespace game
