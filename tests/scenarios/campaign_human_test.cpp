// The human-like autoplay through part of the campaign from an empty store: the rocket soldiers'
// outpost, the helicopter drop at the snowy base and the jeep on the desert road are each won
// within three tries, and another seed plays another run.
#include <gtest/gtest.h>

#include "support/GameRun.h"

#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace {

class HumanCampaign : public GameRun {
protected:
    HumanCampaign() : GameRun("human-campaign") {}
    nlohmann::json play(int seed, int fromLevel, int results) {
        std::string name = "r";  // built in steps: GCC 12 warns falsely on "lit" + std::string
        name += std::to_string(seed);
        name += ".json";
        const auto report = dir_ / name;
        std::filesystem::remove_all(dir_ / "data");
        std::filesystem::create_directories(dir_ / "data");
        std::string args = "--headless --autoplay human --seed ";
        args += std::to_string(seed);
        args += " --level ";
        args += std::to_string(fromLevel);
        args += " --levels ";
        args += std::to_string(results);
        args += " --report '";
        args += report.string();
        args += "'";
        const int status = runGame(args, 900);
        EXPECT_EQ(status, 0) << output();
        std::ifstream in(report);
        return nlohmann::json::parse(in, nullptr, false);
    }
};

}  // namespace

TEST_F(HumanCampaign, WinsTheOutpostTheDropAndTheJeepRoadWithinThreeTriesAndSeedsDiffer) {
    const nlohmann::json r = play(1, 6, 5);
    ASSERT_FALSE(r.is_discarded());
    std::map<int, int> tries, wins;
    for (const auto& l : r["levels"]) {
        const int level = l["level"].get<int>();
        tries[level] = l["try"].get<int>();
        if (l["outcome"] == "win") ++wins[level];
        EXPECT_LE(l["try"].get<int>(), 3) << l.dump();
        EXPECT_GE(l["accuracy"].get<double>(), 0.0);
        EXPECT_LE(l["accuracy"].get<double>(), 1.0);
    }
    ASSERT_EQ(r["levels"][0]["level"], 6) << r.dump(1);
    for (int level : {6, 7, 8}) EXPECT_EQ(wins[level], 1) << "level " << level << "\n" << r.dump(1);

    const nlohmann::json other = play(2, 6, 1);
    ASSERT_FALSE(other.is_discarded());
    ASSERT_EQ(other["levels"].size(), 1u);
    const auto& a = r["levels"][0];
    const auto& b = other["levels"][0];
    EXPECT_TRUE(a["shots"] != b["shots"] || a["frames"] != b["frames"]) << a.dump() << "\n" << b.dump();
}
