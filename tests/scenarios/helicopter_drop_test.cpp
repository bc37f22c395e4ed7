// The executable on the shipped scene and templates with a fixture level of one helicopter wave
// (tests/data/levels/HelicopterDrop.json) and a scripted finger that taps play and closes the
// supply panel: the real helicopter keeps the drop's timetable, seen in the trace alone.
#include <gtest/gtest.h>

#include "support/GameRun.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace {

using platform::Json;

class HelicopterDrop : public GameRun {
protected:
    HelicopterDrop() : GameRun("copter") {}

    // The shipped assets but for the levels: the fixture is the only one, level 1.
    void SetUp() override {
        GameRun::SetUp();
        namespace fs = std::filesystem;
        const fs::path assets = dir_ / "assets";
        fs::create_directories(assets / "levels");
        for (const auto& e : fs::directory_iterator(RIDGELINE_SOURCE_ASSETS))
            if (e.path().filename() != "levels") fs::create_directory_symlink(e.path(), assets / e.path().filename());
        fs::copy_file(fs::path(RIDGELINE_TEST_DATA) / "levels/HelicopterDrop.json", assets / "levels/Level1.json");
    }

    std::vector<Json> trace() const {
        std::vector<Json> out;
        std::ifstream in(dir_ / "t.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
        return out;
    }
};

TEST_F(HelicopterDrop, TheDropLandsOnTimetable) {
    const std::string script = std::string(RIDGELINE_SOURCE_ASSETS) + "/../tests/helicopter-drop.json";
    ASSERT_EQ(runGame("--headless --assets '" + (dir_ / "assets").string() + "' --seconds 22 --input '" + script +
                          "' --trace '" + (dir_ / "t.jsonl").string() + "'",
                      120),
              0)
        << output();
    double started = -1;
    std::map<std::string, double> at;  // seconds after the wave started, by event
    for (const Json& e : trace()) {
        if (e["type"] == "wave" && e["what"] == "started" && e["wave"] == 0 && started < 0) started = e["t"];
        if (e["type"] != "copter") continue;
        EXPECT_EQ(e["copter"], "DropZone/Helicopter");
        std::string what = e["what"];
        if (e.contains("soldier")) what += std::to_string(e["soldier"].get<int>());
        EXPECT_EQ(at.count(what), 0u) << what << " twice";
        at[what] = e["t"].get<double>() - started;
    }
    ASSERT_GE(started, 0) << output();
    // The helicopter waits 4 s; nobody shoots, so all three land.
    const std::map<std::string, double> expected = {
        {"fly_in", 4},    {"rope_show", 10}, {"slide0", 11},    {"slide1", 12},  {"slide2", 13},
        {"landed0", 13},  {"landed1", 14},   {"landed2", 15},   {"rope_hide", 16}, {"fly_out", 16}};
    EXPECT_EQ(at.size(), expected.size());
    for (const auto& [what, seconds] : expected) {
        ASSERT_EQ(at.count(what), 1u) << what;
        EXPECT_NEAR(at[what], seconds, 0.05) << what;
    }
}

}  // namespace
