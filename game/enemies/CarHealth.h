// CarHealth: a gun car's health. Smoke shows in two stages as it falls; at zero the car hands its
// death to its controller, turns into a wreck and lets shots pass through.
#pragma once

#include "game/enemies/BaseHealth.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace game {

class EnemyBase;

class CarHealth : public BaseHealth {
public:
    // The car's hierarchy goes this long after its death, while the wreck burns.
    static constexpr float kDestroyDelay = 3.0f;
    // Fractions of full health at or below which the smoke stages show.
    static constexpr float kFirstStage = 0.6f;
    static constexpr float kSecondStage = 0.3f;

    float totalHealth = 0;
    platform::Ref<platform::SceneObject> fxDamage1;    // first smoke stage, inactive at start
    platform::Ref<platform::SceneObject> fxDamage2;    // second smoke stage, inactive at start
    platform::Ref<platform::SceneObject> fxDead;       // the wreck's effect, inactive at start
    platform::Ref<platform::SceneObject> carMesh;      // the intact body
    platform::Ref<platform::SceneObject> boxCollider;  // its collider is switched off at death
    platform::Ref<EnemyBase> carController;            // the car whose Dead runs at death

    void TakeDamage(platform::Vec3 location, platform::Vec3 direction, float damage,
                    platform::Ref<platform::Collider> bodyPart,
                    platform::Ref<platform::SceneObject> origin) override;
    void Kill();

    float health() const { return health_; }

    void onStart() override;

    static void describe(platform::Fields<CarHealth>& f);

private:
    float health_ = 0;
};

}  // namespace game
