// The jeep's gun: the held-finger countdown, the hit-scan shot from the muzzle and the mount's
// turn after the camera.
#include "game/player/JeepCar.h"

#include <glm/geometric.hpp>
#include <optional>

#include "game/camera/GameCamera.h"
#include "game/enemies/DamageInfo.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/player/Projectile.h"
#include "game/player/ShotReport.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

using platform::Vec3;


void JeepCar::Init() {
    GameManager* gm = GameManager::instance;
    // The player and playerPos may both be absent; the avatar then stays where it is, but the
    // flash is still hidden.
    if (gm && gm->player && playerPos) gm->player->transform().setPosition(playerPos->position());
    ShowMuzzle(false);
}

void JeepCar::onStart() {
    GameManager* gm = GameManager::instance;
    if (gm && gm->player && gun) gm->player->transform().setParent(gun.get(), true);
    // This replaces any shotDecay read from the level data, so the first shot waits a full
    // countdown.
    shotDecay = originalShotDecay;
}

void JeepCar::onUpdate() {
    const platform::Input& input = engine().service<platform::Input>();
    // The release is handled in every game state; otherwise a finger lifted after SHOOTING has
    // ended would leave the flash showing.
    if (input.pointerUp()) ShowMuzzle(false);
    // Letting go only pauses the countdown. The next press goes on from the value it had reached.
    if (input.pointerHeld() && GameManager::current().currentGameState == GAME_STATE::SHOOTING) ShotDecay();
}

void JeepCar::onLateUpdate() {
    if (GameManager::current().currentGameState == GAME_STATE::SHOOTING) Aim();
}

void JeepCar::ShowMuzzle(bool show) const {
    if (muzzle) muzzle->object().setActive(show);
}

void JeepCar::ShotDecay() {
    ShowMuzzle(true);
    if (static_cast<double>(shotDecay) <= kCountdownFloor) return;
    const float dt = engine().time().dt;
    // With a start of 0.5, a rate factor of 1 and frames of 0.016 s, the mark is 0.4 - 0.032 =
    // 0.368. Eight frames reach 0.372 and the ninth 0.356, so a shot comes about every 0.144 s.
    shotDecay = shotDecay - shotRateFactor * dt;
    // A single frame longer than a tenth of a second sinks the firing mark below the floor, and
    // the countdown could land on the floor unfired and never move again. The interval has run
    // out by then, so that frame fires too (the shot starts the countdown over).
    if (shotDecay <= kFireAt - 2 * dt || static_cast<double>(shotDecay) <= kCountdownFloor) ShootWeapon();
}

Vec3 JeepCar::FirePosition() const { return firePos->position(); }

void JeepCar::ShootWeapon() {
    auto& physics = engine().service<platform::PhysicsWorld>();
    std::optional<DamageInfo> info;
    const platform::Transform& view = GameManager::current().camScript->transform();
    // Two rays are cast: this one from the camera finds the point under the crosshair, and the
    // second runs from the muzzle towards it. Whatever the second meets first takes the hit, so
    // cover in front of the muzzle stops a shot even when the camera sees past it.
    const auto aim = physics.raycast(view.position(), view.forward(), kShotRange, shotMask);
    // A hit on the jeep's own transform counts as no hit, for both rays, so the gun neither aims
    // at nor damages its carrier.
    if (aim && &aim->collider->transform() != &transform()) {
        const Vec3 from = FirePosition();
        const Vec3 direction = ShotDirection(from, aim->point);
        const auto hit = physics.raycast(from, direction, kShotRange, shotMask);
        if (hit && &hit->collider->transform() != &transform()) {
            DrawShoot(hit->point, hit->normal, hit->collider);
            info.emplace(hit->point, direction, damage, hit->collider, nullptr);
        }
    }
    // A miss still comes through here with a null hit, and still plays the sound and restarts the
    // countdown. The pointer refers to a local, so it is good only during this call.
    ReportShotThenHit(engine(), std::nullopt, damage, info ? &*info : nullptr);
    if (shotSound) engine().service<platform::Audio>().playClipAtPoint(shotSound.name, FirePosition(), kShotVolume);
    // Without this reset the countdown would sink to the floor, where ShotDecay returns early, and
    // the gun would stay silent.
    shotDecay = originalShotDecay;
}

void JeepCar::DrawShoot(Vec3 destination, Vec3 targetNormal, const platform::Collider* surface) {
    // The bullet is only the visible part of the shot: ShootWeapon builds the DamageInfo itself,
    // so the early returns here do not cancel the hit.
    if (!bulletObj) return;
    const Vec3 from = FirePosition();
    platform::SceneObject* bullet =
        engine().instantiate(bulletObj, from, platform::lookRotation(ShotDirection(from, destination)));
    if (!bullet) return;
    Projectile* projectile = bullet->getComponent<Projectile>();
    if (!projectile) {
        engine().log().line("JeepCar \"" + object().name() + "\": its bullet " + bulletObj.path +
                            " has no Projectile; it is removed");
        // The bullet is already in the scene at this point, so it has to be destroyed and not
        // merely ignored.
        engine().destroy(*bullet);
        return;
    }
    projectile->Init(from, destination, targetNormal);
    if (surface) projectile->ArriveOn(*surface);
}

void JeepCar::Aim() {
    if (!gun) return;
    const GameCamera& cam = *GameManager::current().camScript;
    // Only yaw is taken from the camera; pitch and roll are zero, so looking up or down does not
    // tilt the target rotation.
    const platform::Quat target = platform::euler(0, cam.angleH + cam.currentCamRotate, 0);
    const platform::Quat body = transform().rotation();
    const float angle = platform::angleBetween(target, body);
    gun->setRotation(platform::slerpClamped(body, target, angle * aimTurnSmoothing * engine().time().dt));
}

void JeepCar::describe(platform::Fields<JeepCar>& f) {
    f.field("playerPos", &JeepCar::playerPos);
    f.field("gun", &JeepCar::gun);
    // FirePosition dereferences this one without a test, which is why it is required while the
    // other transforms, tested before use, are optional.
    f.required("firePos", &JeepCar::firePos);
    f.field("muzzle", &JeepCar::muzzle);
    f.field("aimTurnSmoothing", &JeepCar::aimTurnSmoothing);
    f.field("shotMask", &JeepCar::shotMask);
    f.field("damage", &JeepCar::damage);
    f.field("bulletObj", &JeepCar::bulletObj);
    f.field("shotSound", &JeepCar::shotSound);
    f.field("shotDecay", &JeepCar::shotDecay);
    f.field("originalShotDecay", &JeepCar::originalShotDecay);
    f.field("shotRateFactor", &JeepCar::shotRateFactor);
    // A shot started through this op skips the countdown and the game state test, and then
    // restarts the countdown like any other.
    f.op("ShootWeapon", &JeepCar::ShootWeapon);
}

RIDGELINE_COMPONENT(JeepCar)

}  // namespace game
