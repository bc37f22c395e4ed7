// The game from its executable on an empty store, played by tests/shop-buy-play.json: the shop
// opens from the start menu, the second offer is bought and equipped, level 1 is played; the
// trace shows the store writes in the shop's order and, at the first supply close, the weapon
// bar with the bought gun first and in the hand.
#include <gtest/gtest.h>

#include "support/GameRun.h"
#include "support/ShippedData.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/SceneObject.h"
#include "platform/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;

class ShopScenario : public GameRun {
protected:
    ShopScenario() : GameRun("shop") {}

    std::vector<Json> trace() const {
        std::vector<Json> out;
        std::ifstream in(dir_ / "t.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
        return out;
    }
};

}  // namespace

TEST_F(ShopScenario, BuysAndEquipsTheSecondOfferThenPlaysLevelOneWithItFirstOnTheBar) {
    const std::string script = (fs::path(RIDGELINE_SOURCE_ASSETS).parent_path() / "tests/shop-buy-play.json").string();
    ASSERT_EQ(runGame("--headless --seconds 10.5 --input '" + script + "' --trace '" + (dir_ / "t.jsonl").string() + "'", 120),
              0)
        << output();
    const std::vector<Json> events = trace();

    // Every store write up to the supply close, in order.
    std::vector<std::pair<std::string, int>> writes;
    long bar = -1;
    for (long i = 0; i < static_cast<long>(events.size()); ++i) {
        const Json& e = events[static_cast<std::size_t>(i)];
        if (e.at("type") == "weapon_bar") {
            bar = i;
            break;
        }
        if (e.at("type") == "store") writes.emplace_back(e.at("key"), e.at("value"));
    }
    const int start = 1000;  // the shop's set-up on an empty store
    const std::vector<std::pair<std::string, int>> expected{
        {"Coin", start},
        {"Coin", start - shipped::ShopPrices().at(1)}, {"Gun1", 1},  // buying: the price off, then owned
        {"GunEquip1", 1},   {"Slot0", 0}, {"Slot1", 1}};  // equipping: the mark, then the loadout
    EXPECT_EQ(writes, expected) << output();

    ASSERT_GE(bar, 0) << "the supply panel was closed";
    const Json& first = events[static_cast<std::size_t>(bar)];
    EXPECT_EQ(first.at("guns"), Json::array({1, 0})) << "the bought gun, then the starting gun";
    EXPECT_EQ(first.at("selected"), 0);
    EXPECT_EQ(first.at("armed"), 1);

    bool shotWithIt = false;
    for (long i = bar; i < static_cast<long>(events.size()); ++i) {
        const Json& e = events[static_cast<std::size_t>(i)];
        EXPECT_NE(e.at("type"), "log") << e.dump();
        if (e.at("type") == "shot") shotWithIt = shotWithIt || e.at("weapon") == 1;
    }
    EXPECT_TRUE(shotWithIt) << "the held finger fires the bought gun";
}

// The jeep level (level 4 of the shipped ones) never shows the weapon bar, whatever the loadout.
TEST(ShopLoadout, TheJeepLevelNeverShowsTheWeaponBar) {
    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    platform::Engine engine(config);
    engine.store().set(game::SaveKeys::CurrentLevel, 4);
    engine.store().set(game::SaveKeys::Slot(1), 2);
    ASSERT_TRUE(engine.loadSceneNow("main")) << engine.lastError();
    ASSERT_TRUE(game::GameManager::instance && game::GameManager::instance->levelData);
    ASSERT_EQ(game::GameManager::instance->levelData->currentLevelType, game::levelType::PLAYER_CAR);
    const platform::SceneObject* bar = engine.scene().findByPath("Canvas/GameMenu/ItemRoot");
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->activeInHierarchy());
    game::GameManager::instance->TapToPlay();
    engine.runFor(5);
    EXPECT_FALSE(bar->activeInHierarchy());
}
