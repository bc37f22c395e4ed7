// CarWithGun: a gun car. It stands where the level created it, faces the player, and alternates
// reloading and firing bursts at it, in every game state, until its health runs out; then it
// explodes and counts as a killed enemy.
#pragma once

#include "game/enemies/EnemyBase.h"
#include "platform/core/Fields.h"

namespace game {

class CarWithGun : public EnemyBase {
public:
    // Shots go at the player's chest, this far above its feet.
    static constexpr float kAimHeight = 1.65f;
    // The explosion effect goes this long after the car's death.
    static constexpr float kFxTime = 2.0f;

    platform::TemplateRef carFx;  // the explosion effect at the car's death

    void Init() override;
    void Dead() override;

    // Turns the car's root at once so that it points at the player (vertical part kept).
    void FaceToTarget();
    void Shoot();

    void onStart() override;
    void onUpdate() override;

    static void describe(platform::Fields<CarWithGun>& f);

private:
    bool reportedNoGun_ = false;
};

}  // namespace game
