// The autoplay plays the real game headless: in-process it wins level 1 through the pointer
// alone; through the executable it buys guns in the shop, wins levels 1 to 3 in a row, saves the
// progress and writes its report.
#include <gtest/gtest.h>

#include "support/GameRun.h"
#include "support/ShippedData.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "game/bot/Autoplay.h"
#include "game/flow/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/store/OpenSettingsStore.h"
#include "platform/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// Simulated seconds after which a level that shows no result counts as a failure of the bot.
constexpr double kLevelLimit = 600;

}  // namespace

TEST(AutoplayScenario, WinsLevelOneThroughThePointerAlone) {
    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    platform::Engine engine(config);
    auto bot = std::make_unique<game::Autoplay>(engine);
    game::Autoplay& autoplay = *bot;
    engine.service<platform::Input>().setBackend(std::move(bot));
    ASSERT_TRUE(engine.loadSceneNow("main")) << engine.lastError();

    while (autoplay.results() == 0 && engine.time().now < kLevelLimit) engine.step();
    ASSERT_EQ(autoplay.results(), 1) << "no result in " << kLevelLimit << " simulated seconds";
    const game::LevelResult& r = autoplay.report().results()[0];
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.outcome, "win");
    EXPECT_GT(r.kills, 0);
    EXPECT_GE(r.shots, r.hits);
    EXPECT_GT(r.hits, 0);
    EXPECT_EQ(engine.store().get(game::SaveKeys::CurrentLevel), 2);
}

class AutoplayBinary : public GameRun {
protected:
    AutoplayBinary() : GameRun("autoplay") {}
    int run(const std::string& args) { return runGame("--headless " + args, 900); }
};

// From an empty store: the shop's first balance buys a gun before level 1, the bot still wins
// the three levels, and each level's balance is the last one less the guns bought plus the reward;
// in each level it fights with the dearest gun it has bought, tapped on the weapon bar.
TEST_F(AutoplayBinary, WinsThreeLevelsInARowBuysGunsAndSavesTheProgress) {
    const fs::path report = dir_ / "r.json";
    const fs::path trace = dir_ / "t.jsonl";
    ASSERT_EQ(run("--autoplay --levels 3 --report '" + report.string() + "' --trace '" + trace.string() +
                  "' --trace-only scene,weapon_bar,shot"),
              0)
        << output();
    std::ifstream in(report);
    const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(r.is_discarded()) << "the report is JSON";
    ASSERT_EQ(r["levels"].size(), 3u) << r.dump(2);
    const std::map<int, int> prices = shipped::ShopPrices();
    int coins = 0;
    std::size_t bought = 0;
    for (int i = 0; i < 3; ++i) {
        const auto& l = r["levels"][i];
        EXPECT_EQ(l["level"], i + 1) << l.dump();
        EXPECT_EQ(l["outcome"], "win") << l.dump();
        EXPECT_GT(l["kills"].get<int>(), 0);
        if (coins == 0) coins = 1000;  // what the shop gives a player with no coins
        for (int gun : l["guns_bought"].get<std::vector<int>>()) {
            ASSERT_TRUE(prices.count(gun)) << gun;
            coins -= prices.at(gun);
            ++bought;
        }
        coins += shipped::LevelReward(i + 1);
        EXPECT_EQ(l["coins_after"].get<int>(), coins) << l.dump();
    }
    EXPECT_GE(bought, 1u) << r.dump(2);
    EXPECT_EQ(r["levels"][0]["guns_bought"], nlohmann::json::array({1})) << "the cheapest gun first";

    // The guns fired in each level, and the dearest one owned by then.
    std::map<int, std::map<int, int>> fired;  // level -> weapon id -> shots
    std::ifstream events(trace);
    int level = 0;
    for (std::string line; std::getline(events, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (e["type"] == "scene") level = e["level"].get<int>();
        if (e["type"] == "shot") ++fired[level][e["weapon"].get<int>()];
    }
    int dearest = 0;
    for (int i = 0; i < 3; ++i) {
        for (int gun : r["levels"][i]["guns_bought"].get<std::vector<int>>())
            if (prices.at(gun) > prices.at(dearest)) dearest = gun;
        const auto& shots = fired[i + 1];
        int most = -1;
        for (const auto& [gun, n] : shots)
            if (most < 0 || n > shots.at(most)) most = gun;
        EXPECT_EQ(most, dearest) << "level " << i + 1;
    }
    EXPECT_EQ(r["total"]["results"], 3);
    EXPECT_GT(r["total"]["frames_per_wall_second"].get<double>(), 0);

    auto store = platform::openSettingsStore(dir_ / "data", [](std::string_view) {});
    EXPECT_EQ(store->get(game::SaveKeys::CurrentLevel), 4);
    EXPECT_EQ(store->get(game::SaveKeys::Coin), coins);
    EXPECT_EQ(store->get(game::SaveKeys::Gun(1)), 1);
    EXPECT_EQ(store->get(game::SaveKeys::Slot(1)), 1) << "equipped while there was room";
}

TEST_F(AutoplayBinary, OptionsThatNeedTheBotOrClashWithItAreRefused) {
    struct Case {
        const char* args;
        const char* mentions;
    };
    const std::string script = (fs::path(RIDGELINE_SOURCE_ASSETS).parent_path() / "tests/tap-play.json").string();
    const std::string withInput = "--autoplay --input '" + script + "'";
    const Case cases[] = {
        {"--seconds 1 --levels 2", "--levels"},
        {"--seconds 1 --report x.json", "--report"},
        {"--autoplay --levels 0", "--levels"},
        {withInput.c_str(), "--input"},
        {"--autoplay --report /nonexistent-dir/r.json", "/nonexistent-dir/r.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(c.args), 2);
        EXPECT_NE(output().find(c.mentions), std::string::npos) << output();
    }
}
