// The guns as the main scene sets them up: the catalogue in the avatar's right hand, the first
// gun armed at level start, the crosshair, and a shot mask that looks past the avatar itself
// (the camera sits behind its shoulder, so the aim ray would otherwise always meet it).
#include <gtest/gtest.h>

#include "game/player/AimController.h"
#include "game/player/Player.h"
#include "game/player/ShootController.h"
#include "game/player/WeaponPlayer.h"
#include "platform/core/Engine.h"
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
    ASSERT_GE(shooter->weaponsResource.size(), 4u);
    const int armed = avatar->getComponent<game::Player>()->currentWeaponID;
    ASSERT_TRUE(shooter->currentWeapon);
    EXPECT_EQ(shooter->currentWeapon.get(), shooter->weaponsResource[static_cast<std::size_t>(armed)].get());
    for (std::size_t i = 0; i < shooter->weaponsResource.size(); ++i) {
        const auto& gun = shooter->weaponsResource[i];
        ASSERT_TRUE(gun) << i;
        EXPECT_EQ(gun->weaponID, static_cast<int>(i)) << "the sound id is the catalogue position";
        EXPECT_EQ(gun->object().activeSelf(), static_cast<int>(i) == armed) << i;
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
