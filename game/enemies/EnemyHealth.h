// EnemyHealth: a soldier's health. Hits show the bar over its head and lower it; the hit that
// empties it hands the death over to the soldier's controller. Explosions kill outright.
#pragma once

#include "game/enemies/BaseHealth.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Image;
}

namespace game {

class EnemyBase;

class EnemyHealth : public BaseHealth {
public:
    // The soldier's root goes this long after its death, while the death animation plays.
    static constexpr float kDestroyDelay = 3.0f;

    float totalHealth = 0;                                // set by the level data before InitHP
    platform::Ref<EnemyBase> enemyController;             // the soldier that owns this health
    platform::Ref<platform::SceneObject> enemyHealthBar;  // held inactive until the first hit
    platform::Ref<platform::SceneObject> enemyReloadBar;  // the controller's reload bar
    platform::Ref<platform::Image> lifeBar;               // the filled part of the bar

    void InitHP();
    void TakeDamage(platform::Vec3 location, platform::Vec3 direction, float damage,
                    platform::Ref<platform::Collider> bodyPart,
                    platform::Ref<platform::SceneObject> origin) override;
    void Kill();
    void ExplosionKill();

    float health() const { return health_; }

    void onUpdate() override;

    static void describe(platform::Fields<EnemyHealth>& f);

private:
    void HideBars();
    void MarkDamaged();

    float health_ = 0;
};

}  // namespace game
