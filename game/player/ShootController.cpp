// The on-foot gun: catalogue, gun in the hand, the shot countdown and the hit-scan shot.
#include "game/player/ShootController.h"

#include <glm/geometric.hpp>
#include <optional>
#include <string>

#include "game/camera/GameCamera.h"
#include "game/enemies/DamageInfo.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/player/GunCatalogue.h"
#include "game/player/PlayerReloadBar.h"
#include "game/player/Projectile.h"
#include "game/player/ShotReport.h"
#include "game/player/WeaponPlayer.h"
#include "game/ui/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ModelAttach.h"

namespace game {

using platform::Vec3;


void ShootController::Init(int weaponID) {
    // Returning here, before ArmWeapon, also keeps the -1 of jeep levels from being logged as a
    // missing gun.
    if (weaponID < 0) return;
    ArmWeapon(weaponID, "Init");
}

void ShootController::SwitchWeapon(int index) { ArmWeapon(index, "SwitchWeapon"); }

// Shared by Init and SwitchWeapon; the caller's name serves the log line. The id is checked before
// anything changes, so a rejected one leaves the gun, its muzzle and the countdown as they were.
void ShootController::ArmWeapon(int weaponID, const char* caller) {
    if (!catalogue->Has(weaponID)) {
        // A damaged saved gun id or a broken catalogue: keep the gun that is in the hand.
        engine().log().line(std::string("ShootController ") + caller + ": no gun with id " +
                            std::to_string(weaponID) + " in the catalogue of " +
                            std::to_string(catalogue->size()) + "; the gun in the hand stays");
        return;
    }
    // LoadWeapon takes its id from this field, so it has to be set first.
    activeWeapon = weaponID;
    LoadWeapon();
    // The gun is used without a null check, which relies on the catalogue's Has being true just
    // for ids that Gun can return.
    platform::Transform* muzzle = currentWeapon->FireRoot();
    if (!muzzle) {
        engine().log().line("ShootController: gun \"" + currentWeapon->object().name() +
                            "\" has no \"FireRoot\" child; its shots start at the gun itself");
    }
    gunMuzzle = muzzle;
    // The countdown restarts in full, so progress made with the previous gun is not carried over
    // to the new one.
    shotDecay = catalogue->originalShotDecay;
    shotRateFactor = currentWeapon->shootRate;
}

void ShootController::LoadWeapon() {
    // Every gun is hidden before one is shown, so the previous gun does not stay visible beside
    // the new one.
    for (const auto& gun : catalogue->guns)
        if (gun) gun->object().setActive(false);
    AddWeapon(activeWeapon);
}

void ShootController::AddWeapon(int weaponID) {
    currentWeapon = CreateWeaponObj(weaponID);
    if (!currentWeapon) return;
    platform::Transform& gun = currentWeapon->transform();
    // Parenting comes before the two local setters, because the gun's stored position and rotation
    // are relative to the hand.
    gun.setParent(rightHand.get(), false);
    gun.setLocalPosition(currentWeapon->rightHandPosition);
    gun.setLocalRotation(platform::euler(currentWeapon->relativeRotation));
}

WeaponPlayer* ShootController::CreateWeaponObj(int id) {
    WeaponPlayer* gun = catalogue->Gun(id);
    if (!gun) return nullptr;
    gun->object().setActive(true);
    return gun;
}

// Turns the pointer into shots on foot. The early returns also stop the countdown, so holding over
// a UI element neither fires nor brings the next shot closer.
void ShootController::onUpdate() {
    const GameManager& gm = GameManager::current();
    const GAME_STATE state = gm.currentGameState;
    if (state == GAME_STATE::WIN || state == GAME_STATE::DEAD) return;
    if (gm.IsPointerOverUIObject()) return;
    if (!gm.levelData || gm.levelData->currentLevelType == levelType::PLAYER_CAR) return;

    const platform::Input& input = engine().service<platform::Input>();
    if (input.pointerDown() && state == GAME_STATE::COVER && currentWeapon && currentWeapon->IsSlowGun())
        ShowReloadRing(true);
    // Letting go hides the ring but does not reset shotDecay; the next hold carries on from the
    // value reached.
    if (input.pointerUp()) ShowReloadRing(false);
    if (input.pointerHeld() && state == GAME_STATE::SHOOTING) ShotDecay();
}

void ShootController::ShowReloadRing(bool show) const {
    if (reloadBar) reloadBar->object().setActive(show);
}

void ShootController::ShotDecay() {
    shotDecay = shotDecay - shotRateFactor * engine().time().dt;
    // The ring is filled whether it is shown or not; the image clamps the fill.
    const float reset = catalogue->originalShotDecay;
    const float span = reset - kFireAt;
    // A start value at or below kFireAt leaves no span to divide by, so the ring is shown full.
    if (reloadBar) reloadBar->UpdateCirBar(span > 0 ? (reset - shotDecay) / span : 1.0f);
    // At most one shot is fired per step, however long the frame was; ShootWeapon then sets the
    // countdown back to its start.
    if (shotDecay <= kFireAt + kCountdownSlack) ShootWeapon();
}

// Falls back from the muzzle to the gun and then to the avatar, so a gun without a "FireRoot"
// child still has a starting point.
Vec3 ShootController::MuzzlePosition() const {
    if (rightHand) platform::ModelAttach::settleAbove(*rightHand);  // the gun in the hand as it is held now
    if (gunMuzzle) return gunMuzzle->position();
    return currentWeapon ? currentWeapon->transform().position() : transform().position();
}

std::optional<platform::RayHit> ShootController::AimHit() const {
    const platform::Transform& view = GameManager::current().camScript->transform();
    auto aim = engine().service<platform::PhysicsWorld>().raycast(view.position(), view.forward(), kShotRange,
                                                                  shotMask);
    // When the avatar's own collider is met first the result is empty; the ray is not continued to
    // look for something behind it. The test compares this one transform, so a collider on a child
    // object counts as a hit.
    if (aim && IsOwnTransform(aim->collider->transform())) return std::nullopt;
    return aim;
}

// The camera ray picks the aim point and the muzzle ray decides what is struck. If the camera sees
// an enemy over a wall that stands in front of the gun, the wall takes the shot.
void ShootController::ShootWeapon() {
    auto& physics = engine().service<platform::PhysicsWorld>();
    std::optional<DamageInfo> info;
    if (currentWeapon) {
        if (const auto aim = AimHit()) {
            const Vec3 muzzle = MuzzlePosition();
            const Vec3 direction = ShotDirection(muzzle, aim->point);
            const auto hit = physics.raycast(muzzle, direction, kShotRange, shotMask);
            if (hit && !IsOwnTransform(hit->collider->transform())) {
                DrawShoot(hit->point, hit->normal, hit->collider);
                // Filled in when both rays found something other than the avatar; left empty, it
                // makes the shot count as one that reached nothing.
                info.emplace(hit->point, direction, currentWeapon->damage, hit->collider, nullptr);
            }
        }
    }
    // Runs for misses too, as do the sound and the reset below, so each call costs a full
    // countdown. The pointer refers to the local info, which lives until this method returns.
    ReportShotThenHit(engine(), activeWeapon, currentWeapon ? currentWeapon->damage : 0, info ? &*info : nullptr);
    PlayShotSound();
    shotDecay = catalogue->originalShotDecay;
}

void ShootController::PlayShotSound() const {
    const AudioManager* audio = AudioManager::instance;
    if (!audio || !currentWeapon) return;
    // The sound is chosen by the gun's own weaponID, not by activeWeapon; an id outside the sound
    // list plays nothing.
    const int id = currentWeapon->weaponID;
    if (id >= 0 && static_cast<std::size_t>(id) < audio->gunAudio.size())
        AudioManager::Play(audio->gunAudio[static_cast<std::size_t>(id)]);
}

void ShootController::DrawShoot(Vec3 destination, Vec3 targetNormal, const platform::Collider* surface) {
    if (!currentWeapon) return;
    // The flash comes before the bullet check, so a gun with no bullet template still flashes.
    currentWeapon->PlayMuzzleFx();
    if (!currentWeapon->bulletObj) return;
    const Vec3 muzzle = MuzzlePosition();
    const platform::Quat facing = platform::lookRotation(ShotDirection(muzzle, destination));
    platform::SceneObject* bullet = engine().instantiate(currentWeapon->bulletObj, muzzle, facing);
    if (!bullet) return;
    Projectile* projectile = bullet->getComponent<Projectile>();
    if (!projectile) {
        engine().log().line("ShootController: the bullet of gun \"" + currentWeapon->object().name() +
                            "\" has no Projectile; it is removed");
        // A bullet removes itself through its Projectile, so a copy without one would stay in the
        // scene.
        engine().destroy(*bullet);
        return;
    }
    // Init sets the flight and ArriveOn then swaps the mark, both before the bullet's arrival uses
    // them.
    projectile->Init(muzzle, destination, targetNormal);
    if (surface) projectile->ArriveOn(*surface);
}

void ShootController::describe(platform::Fields<ShootController>& f) {
    // Runs before the flow controller in a frame, so that a press in COVER is still seen as one
    // (the flow controller turns it into SHOOTING) and a slow gun shows its reload ring.
    f.priority(-200);
    // ArmWeapon and ShotDecay use the catalogue without a null check, so it must be assigned.
    f.required("catalogue", &ShootController::catalogue);
    f.required("rightHand", &ShootController::rightHand);
    f.field("activeWeapon", &ShootController::activeWeapon);
    f.field("shotMask", &ShootController::shotMask);
    // A loaded value lasts until a gun is armed; ArmWeapon then overwrites it with that gun's
    // shootRate.
    f.field("shotRateFactor", &ShootController::shotRateFactor);
    f.field("reloadBar", &ShootController::reloadBar);
}

RIDGELINE_COMPONENT(ShootController)

}  // namespace game
