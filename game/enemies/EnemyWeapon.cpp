// EnemyWeapon: bursts as timed routines of the gun, so they outlive the owner's state changes
// and its death, and stop only with the gun's object.
#include "game/enemies/EnemyWeapon.h"

#include "game/enemies/EnemyBase.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/trace/EventBus.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ModelAttach.h"
#include "platform/render/ParticleEffect.h"

namespace game {

using platform::Vec3;

void EnemyWeapon::FireBullet(Vec3 target) {
    currentTarget = target;
    if (!gunMuzzle.empty()) PlayMuzzleEffect();
    startRoutine(Burst());  // its first projectile leaves in this call
}

void EnemyWeapon::PlayMuzzleEffect() {
    for (const auto& fx : gunMuzzle)
        if (fx) fx->play();
}

// A second burst started while one runs flies alongside it; both aim at the latest target.
platform::Routine EnemyWeapon::Burst() {
    for (int i = 0; i < totalBulletsInRay; ++i) {
        FireOne();
        co_await platform::wait(bulletFireRate);
    }
}

void EnemyWeapon::FireOne() {
    if (!bulletTemplate) return;
    platform::ModelAttach::settleAbove(transform());  // the gun in the hand as it is held now
    const Vec3 from = MuzzlePosition();
    const platform::Quat facing = platform::lookRotation(currentTarget - transform().position());
    platform::SceneObject* bullet = engine().instantiate(bulletTemplate, from, facing);
    if (!bullet) return;
    auto* projectile = bullet->getComponent<ProjectileEnemy>();
    if (!projectile) {
        // A template without the projectile would stand where it appeared for ever.
        if (!reportedBadTemplate)
            engine().log().line(bulletTemplate.path + ": the enemy bullet template has no ProjectileEnemy");
        reportedBadTemplate = true;
        engine().destroy(*bullet);
        return;
    }
    projectile->Init(from, currentTarget);
    if (fireSound) fireSound->play();
    // The gun sits on the enemy or below it.
    EnemyBase* owner = nullptr;
    for (const platform::Transform* t = &transform(); t && !owner; t = t->parent())
        owner = t->object().getComponent<EnemyBase>();
    raise(engine(), events::EnemyShot{owner ? std::optional(owner->TraceId()) : std::nullopt,
                                      owner ? platform::enumName(owner->currentType) : "None", bulletTemplate.path,
                                      from, currentTarget});
}

Vec3 EnemyWeapon::MuzzlePosition() const {
    return gunFirePos ? gunFirePos->position() : transform().position();
}

void EnemyWeapon::describe(platform::Fields<EnemyWeapon>& f) {
    f.field("timeReload", &EnemyWeapon::timeReload);
    f.field("shootTimeLenght", &EnemyWeapon::shootTimeLenght);
    f.field("bulletTemplate", &EnemyWeapon::bulletTemplate);
    f.field("totalBulletsInRay", &EnemyWeapon::totalBulletsInRay);
    f.field("bulletFireRate", &EnemyWeapon::bulletFireRate);
    f.field("gunFirePos", &EnemyWeapon::gunFirePos);
    f.field("gunMuzzle", &EnemyWeapon::gunMuzzle);
    f.field("fireSound", &EnemyWeapon::fireSound);
    f.op("PlayMuzzleEffect", &EnemyWeapon::PlayMuzzleEffect);
}

RIDGELINE_COMPONENT(EnemyWeapon)

}  // namespace game
