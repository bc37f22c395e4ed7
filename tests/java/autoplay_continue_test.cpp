// The autoplay with --native-sdk jvm on a level it cannot win (its enemies take no harm to
// speak of): on the lose screen it buys a continue once per level start, through the ad
// network's video and the native one, and the report shows the bonus.
#include <fstream>
#include <sstream>

#include "platform/core/Json.h"
#include "support/GameRun.h"

namespace {

class AutoplayContinue : public GameRun {
protected:
    AutoplayContinue() : GameRun("autoplay-continue") {}

    void SetUp() override {
        GameRun::SetUp();
        std::filesystem::copy(RIDGELINE_SOURCE_ASSETS, dir_ / "assets", std::filesystem::copy_options::recursive);
        const auto level = dir_ / "assets" / "levels" / "Level1.json";
        std::stringstream in;
        in << std::ifstream(level).rdbuf();
        std::string text = in.str();
        const std::string key = "\"maxHP\": ";
        int changed = 0;
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            const std::size_t from = at + key.size();
            const std::size_t to = text.find_first_not_of("0123456789.", from);
            text.replace(from, to - from, "100000");
            ++changed;
        }
        ASSERT_GT(changed, 0);
        std::ofstream(level) << text;
    }
};

TEST_F(AutoplayContinue, TakesTheContinueOncePerLevelStartAndReportsIt) {
    const auto report = dir_ / "report.json";
    const std::string args = "--headless --autoplay --levels 2 --native-sdk jvm --sdk-delay 0 --assets '" +
                             (dir_ / "assets").string() + "' --report '" + report.string() + "' --trace '" +
                             (dir_ / "trace.jsonl").string() + "'";
    ASSERT_EQ(runGame(args, 120), 0) << output();
    platform::Json r;
    std::ifstream(report) >> r;
    ASSERT_EQ(r["levels"].size(), 2u) << r.dump();
    for (const auto& l : r["levels"]) {
        EXPECT_EQ(l["outcome"], "lose");
        EXPECT_EQ(l["bonuses"], platform::Json::array({"continue"})) << l.dump();
    }
    int granted = 0, loseScreens = 0;
    std::ifstream trace(dir_ / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        const auto e = platform::Json::parse(line);
        granted += e["type"] == "bonus" && e["which"] == "continue" && e["what"] == "granted";
        loseScreens += e["type"] == "screen" && e["which"] == "lose";
    }
    EXPECT_EQ(granted, 2);
    EXPECT_EQ(loseScreens, 4) << "each play: a loss, the continue, a second loss";
}

}  // namespace
