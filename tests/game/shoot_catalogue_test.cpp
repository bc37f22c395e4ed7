// The shipped gun catalogue: every weapon template loads, the guns are complete (muzzle point,
// flash, a bullet that flies and marks, an icon), their ids are the positions 0..n-1, and they
// differ: at least four guns, one of them slow enough to show the reload ring.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "game/player/Projectile.h"
#include "game/player/WeaponPlayer.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleEffect.h"

namespace {

namespace fs = std::filesystem;

// Loads the JSON templates of the shipped weapons folder into one engine, passes over those
// without a gun on the root, and checks each gun as it comes. The guns are gathered by id in a
// sorted map, and the checks on the whole set run after the loop, because gaps in the ids and
// equal guns can only be seen once the folder has been read to its end. A template that does not
// load ends the test at once, while a wrong damage or a repeated id is recorded and the rest still
// runs.
TEST(ShootCatalogue, ShippedGunsAreCompleteAndDiffer) {
    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    platform::Engine engine(config);
    std::map<int, game::WeaponPlayer*> byId;
    for (const auto& entry : fs::directory_iterator(config.assetsDir / "templates/weapons")) {
        if (entry.path().extension() != ".json") continue;
        const std::string resource = "templates/weapons/" + entry.path().stem().string();
        std::string error;
        const auto t = engine.loader().loadTemplate(resource, &error);
        ASSERT_TRUE(t) << error;
        platform::SceneObject* root = engine.instantiate(*t);
        ASSERT_NE(root, nullptr) << resource;
        auto* gun = root->getComponent<game::WeaponPlayer>();
        if (!gun) continue;
        SCOPED_TRACE(resource);
        EXPECT_FALSE(root->activeSelf()) << "catalogue guns wait inactive until chosen";
        // emplace keeps the first gun and reports false when the id is already taken.
        EXPECT_TRUE(byId.emplace(gun->weaponID, gun).second) << "weapon id " << gun->weaponID << " twice";
        EXPECT_NE(gun->FireRoot(), nullptr);
        ASSERT_TRUE(gun->muzzeFx);
        EXPECT_NE(gun->muzzeFx->getComponent<platform::ParticleEffect>(), nullptr);
        EXPECT_TRUE(gun->muzzeFx->transform().isChildOf(*gun->FireRoot())) << "the flash sits at the muzzle";
        EXPECT_GT(gun->damage, 0);
        EXPECT_GE(gun->shootRate, 0);
        EXPECT_TRUE(fs::exists(config.assetsDir / (gun->weaponIcon + ".png"))) << gun->weaponIcon;
        ASSERT_TRUE(gun->bulletObj);
        platform::SceneObject* bullet = engine.instantiate(*gun->bulletObj.asset);
        const auto* projectile = bullet->getComponent<game::Projectile>();
        ASSERT_NE(projectile, nullptr);
        EXPECT_GT(projectile->speed, 50) << "a bullet is a quick streak";
        EXPECT_TRUE(projectile->bulleHole);
    }
    ASSERT_GE(byId.size(), 4u);
    EXPECT_EQ(byId.begin()->first, 0);
    // With n different whole ids, a lowest of 0 and a highest of n - 1 leave no gap: four guns
    // must be 0, 1, 2 and 3.
    EXPECT_EQ(byId.rbegin()->first, static_cast<int>(byId.size()) - 1) << "ids are the catalogue positions";
    int slow = 0;
    // Pairs, so two guns may share a rate or a damage but not both; an equal pair would fall
    // together in the set and make it smaller than byId.
    std::set<std::pair<float, float>> feels;
    for (const auto& [id, gun] : byId) {
        slow += gun->IsSlowGun() ? 1 : 0;
        feels.emplace(gun->shootRate, gun->damage);
    }
    EXPECT_GE(slow, 1) << "one gun shows the reload ring";
    EXPECT_LT(slow, static_cast<int>(byId.size()));
    EXPECT_EQ(feels.size(), byId.size()) << "no two guns share rate and damage";
}

}  // namespace
