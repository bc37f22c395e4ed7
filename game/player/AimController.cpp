// Crosshair drawing and aim turning.
#include "game/player/AimController.h"

#include "game/camera/GameCamera.h"
#include "game/enemies/EnemyBase.h"
#include "game/flow/GameManager.h"
#include "game/player/ShootController.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UiSystem.h"

namespace game {

namespace {

// States missing from this list, including ones added later, hide the crosshair.
bool ShowsCrosshair(GAME_STATE state) {
    return state == GAME_STATE::PLAYER_MOVING || state == GAME_STATE::COVER || state == GAME_STATE::SHOOTING;
}

}  // namespace

platform::ScreenRect AimController::CrosshairRect(int screenWidth, int screenHeight, int textureWidth,
                                                  int textureHeight) {
    // The halving happens on ints, before the cast: a screen 801 wide with a texture 64 wide gives
    // 400 - 32 = 368 as the left edge, so the crosshair stays on whole pixels for even texture
    // sizes.
    return {static_cast<float>(screenWidth / 2) - textureWidth * 0.5f,
            static_cast<float>(screenHeight / 2) - textureHeight * 0.5f, static_cast<float>(textureWidth),
            static_cast<float>(textureHeight)};
}

void AimController::onGui() {
    if (crosshair.empty()) return;
    if (!ShowsCrosshair(GameManager::current().currentGameState)) return;
    auto& ui = engine().service<platform::UiSystem>();
    // OverEnemy is asked only when a second texture is set, so a carrier without one skips the aim
    // query.
    const std::string& texture = !crosshairOnEnemy.empty() && OverEnemy() ? crosshairOnEnemy : crosshair;
    const auto size = ui.textureSize(texture);
    if (!size) return;
    ui.drawTexture(CrosshairRect(ui.screenWidth(), ui.screenHeight(), size->width, size->height), texture);
}

bool AimController::OverEnemy() const {
    const ShootController* shooter = object().getComponent<ShootController>();
    const auto hit = shooter ? shooter->AimHit() : std::nullopt;
    if (!hit) return false;
    // The collider may sit on a child of the enemy, so the search climbs its parents. A dead enemy
    // whose collider is still hit gives false.
    const EnemyBase* enemy = hit->collider->object().getComponentInParent<EnemyBase>();
    return enemy && enemy->Alive();
}

void AimController::onLateUpdate() {
    if (GameManager::current().currentGameState == GAME_STATE::SHOOTING) Rotating();
}

void AimController::Rotating() {
    const GameCamera& cam = *GameManager::current().camScript;
    const platform::Quat target = platform::euler(0, cam.angleH + cam.currentCamRotate, 0);
    const platform::Quat current = transform().rotation();
    const float angle = platform::angleBetween(target, current);
    // The remaining angle is part of the fraction, so the turn slows as it closes in: 40 degrees
    // left at 0.15 and a 0.02 s frame gives 40 * 0.15 * 0.02 = 0.12, a step of 4.8 degrees. On a
    // long frame the product can pass 1, and the clamped slerp then stops at the target instead of
    // overshooting.
    transform().setRotation(platform::slerpClamped(current, target, angle * aimTurnSmoothing * engine().time().dt));
}

void AimController::describe(platform::Fields<AimController>& f) {
    f.field("crosshair", &AimController::crosshair);
    f.field("crosshairOnEnemy", &AimController::crosshairOnEnemy);
    f.field("aimTurnSmoothing", &AimController::aimTurnSmoothing);
}

RIDGELINE_COMPONENT(AimController)

}  // namespace game
