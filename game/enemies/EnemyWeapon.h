// EnemyWeapon: an enemy's gun. FireBullet starts a burst: a fixed number of projectiles, a fixed
// pause apart, all aimed at the point of the latest burst. It also holds the reload and shooting
// times its owner copies at Init.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

namespace platform {
class AudioSource;
class ParticleEffect;
}

namespace game {

class EnemyWeapon : public platform::Component {
public:
    float timeReload = 0;              // seconds; the owner's timeReloadMax
    float shootTimeLenght = 0;         // seconds; the owner's timeShooting
    platform::TemplateRef bulletTemplate;  // carries a ProjectileEnemy
    int totalBulletsInRay = 0;         // projectiles per burst
    float bulletFireRate = 0;          // seconds between two projectiles of a burst
    platform::Ref<platform::Transform> gunFirePos;  // muzzle point
    std::vector<platform::Ref<platform::ParticleEffect>> gunMuzzle;  // played once per burst
    platform::Ref<platform::AudioSource> fireSound;  // optional; played for every projectile

    void FireBullet(platform::Vec3 target);
    void PlayMuzzleEffect();

    platform::Vec3 CurrentTarget() const { return currentTarget; }

    static void describe(platform::Fields<EnemyWeapon>& f);

private:
    platform::Routine Burst();
    void FireOne();
    platform::Vec3 MuzzlePosition() const;

    platform::Vec3 currentTarget{0.f};
    bool reportedBadTemplate = false;
};

}  // namespace game
