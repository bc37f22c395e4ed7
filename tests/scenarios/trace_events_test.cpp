// The trace of the first two levels played by the bot: every kind of event shows, in the order things
// happen (the start screen once, each shot before what it causes), and --trace-only keeps only
// the types named without changing the run.
#include <gtest/gtest.h>

#include "support/GameRun.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/trace/Trace.h"
#include "platform/core/Json.h"

namespace {

using platform::Json;

class TraceRun : public GameRun {
protected:
    TraceRun() : GameRun("trace") {}

    // The first two levels of the real game played by the bot on fresh progress, with a trace; its
    // exit status.
    int play(const std::string& extra = "") {
        const std::filesystem::path data = dir_ / ("data" + std::to_string(++plays_));
        return runBinary("--data-dir '" + data.string() + "' --headless --autoplay --levels 2 --trace '" +
                             (dir_ / "t.jsonl").string() + "' " + extra,
                         300);
    }
    int plays_ = 0;
    std::vector<Json> trace() const {
        std::vector<Json> out;
        std::ifstream in(dir_ / "t.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
        return out;
    }
    static std::map<std::string, int> counts(const std::vector<Json>& events) {
        std::map<std::string, int> n;
        for (const Json& e : events) ++n[e["type"].get<std::string>()];
        return n;
    }
};

long indexOf(const std::vector<Json>& events, const std::string& type) {
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i]["type"] == type) return static_cast<long>(i);
    return -1;
}

TEST_F(TraceRun, ALevelShowsEveryKindOfEventInTheOrderThingsHappen) {
    ASSERT_EQ(play(), 0) << output();
    const std::vector<Json> events = trace();
    const auto n = counts(events);
    for (const char* type : {"scene", "state", "wave", "enemy_dead", "enemy_state", "enemy_hit", "projectile_end",
                             "shot", "reload_ring", "sound", "hud", "label", "ui", "store", "camera", "screen"})
        EXPECT_GT(n.count(type) ? n.at(type) : 0, 0) << type;

    // Every type written is one --trace-only knows.
    for (const auto& [type, count] : n) EXPECT_TRUE(game::isTraceEventType(type)) << type;

    // The start screen shows before the level's scene is built; a screen is written once when it
    // comes up (never twice in a row).
    Json lastScreen;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i]["type"] == "screen") {
            EXPECT_NE(events[i]["which"], lastScreen) << "at " << events[i];
            lastScreen = events[i]["which"];
        }
        if (events[i]["type"] != "scene") continue;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(events[i - 1]["type"], "screen") << events[i - 1];
        EXPECT_EQ(events[i - 1]["which"], "start");
    }
    EXPECT_EQ(n.at("scene"), 2);
    EXPECT_LT(indexOf(events, "state"), indexOf(events, "screen"));

    // Every hit on an enemy comes after the shot that caused it, in the same frame; a shot that
    // hit names what it hit and its damage.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Json& e = events[i];
        if (e["type"] == "shot") {
            EXPECT_TRUE(e["damage"].is_number()) << e;
            if (e["hit"] == true) {
                EXPECT_TRUE(e["target"].is_string()) << e;
            }
        }
        if (e["type"] != "enemy_hit") continue;
        long shot = -1;
        for (long j = static_cast<long>(i) - 1; j >= 0 && events[j]["frame"] == e["frame"]; --j)
            if (events[j]["type"] == "shot") {
                shot = j;
                break;
            }
        ASSERT_GE(shot, 0) << "no shot before " << e;
        EXPECT_EQ(events[shot]["hit"], true);
        EXPECT_EQ(events[shot]["damage"], e["damage"]);
    }

    // Each death shows as the enemy's state going to Die with a death animation.
    std::set<int> died;
    for (const Json& e : events)
        if (e["type"] == "enemy_state" && e["to"] == "Die") {
            died.insert(e["id"].get<int>());
            EXPECT_EQ(e["anim"].get<std::string>().rfind("die0", 0), 0u) << e;
        }
    EXPECT_EQ(static_cast<int>(died.size()), n.at("enemy_dead"));

    // The HUD's last word: no enemies left and every segment full; the win screen's labels.
    Json hud;
    for (const Json& e : events)
        if (e["type"] == "hud") hud = e;
    EXPECT_EQ(hud["enemies"], "0");
    for (const Json& fill : hud["segments"]) EXPECT_EQ(fill, 1.0);
    bool winTitle = false;
    for (const Json& e : events) winTitle = winTitle || (e["type"] == "label" && e["path"] == "Canvas/GameWin/LevelText");
    EXPECT_TRUE(winTitle);
}

TEST_F(TraceRun, TraceOnlyKeepsTheTypesNamedAndChangesNothingElse) {
    ASSERT_EQ(play(), 0) << output();
    const auto all = counts(trace());
    ASSERT_EQ(play("--trace-only shot,enemy_dead"), 0) << output();
    const auto only = counts(trace());
    EXPECT_EQ(only, (std::map<std::string, int>{{"shot", all.at("shot")}, {"enemy_dead", all.at("enemy_dead")}}));
}

TEST_F(TraceRun, ABadTraceOnlyIsRefused) {
    const std::string trace = "--trace '" + (dir_ / "t.jsonl").string() + "' ";
    struct Case {
        std::string args, mentions;
    };
    const Case cases[] = {
        {"--headless --seconds 1 --trace-only shot", "--trace-only works only with --trace"},
        {"--headless --seconds 1 " + trace + "--trace-only shot,shots", "--trace-only: expected event types"},
        {"--headless --seconds 1 " + trace + "--trace-only shot,", "--trace-only: expected event types"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(runGame(c.args, 60), 2);
        EXPECT_NE(output().find(c.mentions), std::string::npos) << output();
    }
}

}  // namespace
