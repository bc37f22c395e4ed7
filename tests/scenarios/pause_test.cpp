// The HUD's pause: the level stands still under the pause panel, its settings open and close
// over it, and the resume control lets the level go on from the same moment.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

namespace {

class Pause : public GameRun {
protected:
    Pause() : GameRun("pause") {}
};

// tests/pause-resume.json taps the pause control on the start menu (nothing), then in the fight
// pauses for 20.8 s of frames, presses and lifts the finger over the paused level, visits the
// settings and resumes.
TEST_F(Pause, TheLevelStandsStillWhilePausedAndGoesOnFromThereAfterResume) {
    const std::string script = std::string(RIDGELINE_SOURCE_ASSETS) + "/../tests/pause-resume.json";
    const std::string trace = (dir_ / "t.jsonl").string();
    ASSERT_EQ(runGame("--headless --seconds 14 --input '" + script + "' --trace '" + trace + "'", 120), 0) << output();

    std::ifstream in(trace);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    std::vector<std::string> screens;
    std::size_t pausedAt = 0, resumedAt = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].value("type", "") != "screen") continue;
        const std::string which = lines[i].value("which", "");
        screens.push_back(which);
        if (which == "pause" && !pausedAt) pausedAt = i;
        if (which == "hud" && pausedAt && !resumedAt) resumedAt = i;
    }
    ASSERT_TRUE(pausedAt && resumedAt) << "no pause and resume";
    const std::vector<std::string> expected{"start", "hud", "supply", "hud", "pause", "settings", "pause", "hud"};
    EXPECT_EQ(screens, expected) << "the tap on the start menu paused nothing";

    const double t = lines[pausedAt].value("t", 0.0);
    EXPECT_NEAR(t, 9.2, 0.05);
    const std::set<std::string> stillLife{"screen", "ui", "label", "sound", "log", "store"};
    for (std::size_t i = pausedAt; i <= resumedAt; ++i) {
        EXPECT_DOUBLE_EQ(lines[i].value("t", -1.0), t) << lines[i].dump();
        EXPECT_TRUE(stillLife.count(lines[i].value("type", ""))) << "the level moved while paused: " << lines[i].dump();
    }
    const auto frame = [&](std::size_t i) { return lines[i].value("frame", 0); };
    EXPECT_NEAR(frame(resumedAt) - frame(pausedAt), (30.0 - 9.2) * 60, 3) << "the paused frames were stepped";

    // Once resumed the soldiers fight on, from the same moment of the level.
    bool enemiesAct = false;
    for (std::size_t i = resumedAt + 1; i < lines.size(); ++i) {
        EXPECT_GE(lines[i].value("t", 0.0), t);
        enemiesAct = enemiesAct || lines[i].value("type", "") == "enemy_state" || lines[i].value("type", "") == "enemy_shot";
    }
    EXPECT_TRUE(enemiesAct);
    EXPECT_NEAR(lines.back().value("t", 0.0), 14, 0.05) << "--seconds counts the level's time, not the pause";
}

}  // namespace
