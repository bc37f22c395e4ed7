// The gun car's two states, Reload and Shoot, and its death.
#include "game/enemies/CarWithGun.h"

#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/ui/AudioManager.h"
#include "platform/core/Engine.h"

namespace game {

using platform::Vec3;

void CarWithGun::Init() {
    // Without a weapon the times keep their present values and the states still run, but Shoot
    // fires nothing. The log line is written once, even if Init runs again.
    if (enemyWeapon) {
        timeReloadMax = enemyWeapon->timeReload;
        timeShooting = enemyWeapon->shootTimeLenght;
    } else if (!reportedNoGun_) {
        engine().log().line("CarWithGun \"" + object().name() + "\": no enemyWeapon; it never fires");
        reportedNoGun_ = true;
    }
    // Starting in Reload makes the car wait out a reload before its first shot.
    currentState = ENEMY_STATE::Reload;
    FaceToTarget();
}

void CarWithGun::onStart() { Init(); }

void CarWithGun::FaceToTarget() {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->player) return;
    const Vec3 toPlayer = gm->player->transform().position() - transform().position();
    // A player at the same spot gives no direction, and normalizing a zero vector would yield an
    // invalid rotation. The limit is on the squared distance, so it equals 0.00001 units.
    if (glm::dot(toPlayer, toPlayer) < 1e-10f) return;
    transform().setRotation(platform::lookRotation(glm::normalize(toPlayer), platform::kUp));
}

void CarWithGun::Shoot() {
    FaceToTarget();
    const GameManager* gm = GameManager::instance;
    if (enemyWeapon && gm && gm->player)
        enemyWeapon->FireBullet(gm->player->transform().position() + Vec3{0, kAimHeight, 0});
}

// Unlike a soldier, a car does not stop when the level is won or lost.
void CarWithGun::onUpdate() {
    const float dt = engine().time().dt;
    switch (currentState) {
        case ENEMY_STATE::Shoot:
            timerToShoot += dt;
            if (timerToShoot >= timeShooting) {
                // The time past the limit is dropped, not carried over: with a limit of 0.5 s and
                // frames of 0.2 s, the state ends after 0.6 s.
                timerToShoot = 0;
                currentState = ENEMY_STATE::Reload;
            }
            break;
        case ENEMY_STATE::Reload:
            timerToReload += dt;
            if (timerToReload >= timeReloadMax) {
                timerToReload = 0;
                FaceToTarget();
                // FireBullet is called once per cycle, here; the Shoot state then only waits out
                // timeShooting before the next reload.
                Shoot();
                currentState = ENEMY_STATE::Shoot;
            }
            break;
        // A dead car lands here, so it no longer turns or fires while its wreck remains.
        default:
            break;
    }
}

void CarWithGun::Dead() {
    if (currentState == ENEMY_STATE::Die) return;  // a second death must not count twice
    currentState = ENEMY_STATE::Die;
    if (AudioManager::instance) AudioManager::Play(AudioManager::instance->carBomb);
    if (carFx)
        if (platform::SceneObject* fx = engine().instantiate(carFx, transform().position(), transform().rotation()))
            engine().destroy(*fx, kFxTime);
    LeaveLevel();
}

void CarWithGun::describe(platform::Fields<CarWithGun>& f) {
    describeBase(f);
    f.field("carFx", &CarWithGun::carFx);
}

RIDGELINE_COMPONENT(CarWithGun)

}  // namespace game
