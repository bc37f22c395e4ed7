// The guns as the main scene sets them up: the catalogue in the avatar's right hand, the first
// gun armed at level start, the crosshair, and a shot mask that looks past the avatar itself
// (the camera sits behind its shoulder, so the aim ray would otherwise always meet it).
#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>

#include "game/flow/GameManager.h"
#include "game/player/AimController.h"
#include "game/player/GunCatalogue.h"
#include "game/player/Player.h"
#include "game/player/Projectile.h"
#include "game/player/ShootController.h"
#include "game/player/WeaponPlayer.h"
#include "game/player/PlayerHealthBar.h"
#include "game/player/PlayerReloadBar.h"
#include "game/ui/GameMenu.h"
#include "game/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace {

TEST(ShootScene, MainSceneArmsTheFirstGunAndAimsPastTheAvatar) {
    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    platform::Engine engine(config);
    platform::CaptureLog log(engine.log());
    ASSERT_TRUE(engine.loadSceneNow("main")) << engine.lastError();
    engine.step();

    platform::SceneObject* avatar = engine.scene().findByName("Player");
    ASSERT_NE(avatar, nullptr);
    auto* shooter = avatar->getComponent<game::ShootController>();
    ASSERT_NE(shooter, nullptr);
    const game::GunCatalogue& catalogue = *shooter->catalogue;
    ASSERT_GE(catalogue.size(), 4);
    const int armed = avatar->getComponent<game::Player>()->currentWeaponID;
    ASSERT_TRUE(shooter->currentWeapon);
    EXPECT_EQ(shooter->currentWeapon.get(), catalogue.Gun(armed));
    for (int i = 0; i < catalogue.size(); ++i) {
        const game::WeaponPlayer* gun = catalogue.Gun(i);
        ASSERT_TRUE(gun) << i;
        EXPECT_EQ(gun->weaponID, i) << "the sound id is the catalogue position";
        EXPECT_EQ(gun->object().activeSelf(), i == armed) << i;
    }
    EXPECT_EQ(shooter->currentWeapon->transform().parent(), shooter->rightHand.get());
    ASSERT_TRUE(shooter->gunMuzzle);

    auto* aim = avatar->getComponent<game::AimController>();
    ASSERT_NE(aim, nullptr);
    EXPECT_TRUE(engine.service<platform::UiSystem>().textureSize(aim->crosshair)) << aim->crosshair;

    // Over the shoulder, looking ahead through the avatar's own box.
    auto& physics = engine.service<platform::PhysicsWorld>();
    const platform::Vec3 eye = avatar->transform().position() + platform::Vec3{0.3f, 1.2f, -2};
    const auto own = physics.raycast(eye, {0, 0, 1}, 3);
    ASSERT_TRUE(own) << "the avatar's box is in the way of an unmasked ray";
    EXPECT_EQ(&own->collider->object(), avatar);
    const auto masked = physics.raycast(eye, {0, 0, 1}, 3, shooter->shotMask);
    EXPECT_FALSE(masked && &masked->collider->object() == avatar) << "the shot mask leaves the avatar out";
}

}  // namespace

namespace {

// The first shot of a lean-out leaves from the muzzle as the shooting pose holds it: the hand
// follows the pose change in the frame it happens, before any shot of that frame.
TEST(ShootScene, TheFirstShotLeavesFromTheShootingPosesMuzzle) {
    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    platform::Engine engine(config);
    ASSERT_TRUE(engine.loadSceneNow("main")) << engine.lastError();
    auto pointer = std::make_unique<platform::ScriptedInput>();
    platform::ScriptedInput& finger = *pointer;
    engine.service<platform::Input>().setBackend(std::move(pointer));
    engine.step();
    game::GameManager& gm = *game::GameManager::instance;
    gm.uiManager->ShowStartMenu(false);
    gm.SetState(game::GAME_STATE::COVER);
    engine.runFor(0.5);
    auto* shooter = engine.scene().findByName("Player")->getComponent<game::ShootController>();
    ASSERT_TRUE(shooter->gunMuzzle);
    const platform::Vec3 inCover = shooter->gunMuzzle->position();

    // A countdown that runs out in the first frame of the hold (one kept from an earlier hold).
    shooter->shotDecay = game::ShootController::kFireAt + 1e-4f;
    finger.press(engine.time().now, {540, 1500});
    const std::int64_t pressed = engine.time().frameCount;
    game::Projectile* first = nullptr;
    for (int frame = 0; frame < 120 && !first; ++frame) {
        engine.step();
        for (platform::SceneObject* o : engine.scene().objects())
            if (auto* p = o->getComponent<game::Projectile>(); p && !first) first = p;
    }
    ASSERT_NE(first, nullptr) << "no shot";
    const platform::Vec3 leanedOut = shooter->gunMuzzle->position();
    ASSERT_GT(glm::distance(inCover, leanedOut), 0.05f) << "the poses hold the gun in different places";
    EXPECT_EQ(engine.time().frameCount, pressed + 2) << "the first frame of SHOOTING";
    EXPECT_NEAR(glm::distance(first->initPos, leanedOut), 0, 2e-3f) << "from the cover pose: "
                                                                     << glm::distance(first->initPos, inCover);
}

}  // namespace

namespace {

const platform::UiElement* ElementOf(const std::vector<platform::UiElement>& all, const platform::SceneObject* o) {
    for (const platform::UiElement& e : all)
        if (e.object == o) return &e;
    return nullptr;
}

bool Contains(const platform::ScreenRect& r, platform::Vec2 p) {
    return p.x >= r.x && p.x <= r.right() && p.y >= r.y && p.y <= r.bottom();
}

// The avatar's own bars belong to the HUD, not to the world beside the camera: the slow gun's
// reload ring circles the crosshair and fills as the countdown runs, and the helmet-and-shield
// bar sits whole on the screen over the health bar, clear of the crosshair.
TEST(ShootScene, TheAvatarsRingCirclesTheCrosshairAndItsBarsSitInTheHud) {
    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    platform::Engine engine(config);
    ASSERT_TRUE(engine.loadSceneNow("main")) << engine.lastError();
    auto pointer = std::make_unique<platform::ScriptedInput>();
    platform::ScriptedInput& finger = *pointer;
    engine.service<platform::Input>().setBackend(std::move(pointer));
    engine.step();
    game::GameManager& gm = *game::GameManager::instance;
    gm.uiManager->ShowStartMenu(false);
    gm.SetState(game::GAME_STATE::COVER);
    platform::SceneObject* avatar = engine.scene().findByName("Player");
    auto* shooter = avatar->getComponent<game::ShootController>();
    shooter->Init(4);  // the slow sniper rifle
    ASSERT_TRUE(shooter->currentWeapon && shooter->currentWeapon->IsSlowGun());
    ASSERT_TRUE(shooter->reloadBar && shooter->reloadBar->cirBar);
    const platform::Image& fill = *shooter->reloadBar->cirBar;
    EXPECT_EQ(fill.fillMethod, platform::FillMethod::Radial);
    EXPECT_TRUE(engine.service<platform::UiSystem>().textureSize(fill.sprite)) << "a ring picture: " << fill.sprite;

    finger.press(engine.time().now, {540, 1500});
    engine.runFor(0.3);
    ASSERT_TRUE(shooter->reloadBar->object().activeInHierarchy());
    const float early = fill.fillAmount();
    engine.runFor(0.4);
    const float later = fill.fillAmount();
    EXPECT_GT(early, 0.1f);
    EXPECT_GT(later, early + 0.3f) << "it fills as the reload runs";

    auto& ui = engine.service<platform::UiSystem>();
    const platform::Vec2 centre{ui.screenWidth() / 2.0f, ui.screenHeight() / 2.0f};
    std::vector<platform::UiElement> all = ui.elements();
    const platform::UiElement* ring = ElementOf(all, &fill.object());
    ASSERT_NE(ring, nullptr) << "the ring is drawn by the HUD's canvas";
    EXPECT_NEAR(ring->screenRect.x + ring->screenRect.w / 2, centre.x, 1.0f);
    EXPECT_NEAR(ring->screenRect.y + ring->screenRect.h / 2, centre.y, 1.0f);

    avatar->getComponent<game::Player>()->GetHat();
    avatar->getComponent<game::Player>()->GetShield();
    all = ui.elements();
    const auto* player = avatar->getComponent<game::Player>();
    const platform::UiElement* bar = ElementOf(all, &player->shieldBar->object());
    const platform::UiElement* health = ElementOf(all, &gm.uiManager->gameMenu->playHPFill->object());
    ASSERT_NE(bar, nullptr) << "the helmet-and-shield bar is drawn by the HUD's canvas";
    ASSERT_NE(health, nullptr);
    for (const platform::SceneObject* part : {&player->shieldBar->object(), &player->shieldBar->greenBar->object(),
                                               &player->shieldBar->redBar->object(), &player->shieldBar->hatIcon->object()}) {
        const platform::UiElement* e = ElementOf(all, part);
        ASSERT_NE(e, nullptr) << part->name();
        EXPECT_GE(e->screenRect.x, 0) << part->name();
        EXPECT_LE(e->screenRect.right(), ui.screenWidth()) << part->name();
        EXPECT_FALSE(Contains(e->screenRect, centre)) << part->name() << " covers the crosshair";
    }
    EXPECT_LE(bar->screenRect.bottom(), health->screenRect.y) << "over the health bar";
    EXPECT_GT(bar->screenRect.y, centre.y) << "in the lower half, by the health bar";
}

}  // namespace
