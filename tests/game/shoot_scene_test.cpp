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
#include "game/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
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
