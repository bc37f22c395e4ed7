// The autoplay's report: levels counted from events, results only from the result screens, the
// totals, and a report file that cannot be written.
#include <gtest/gtest.h>

#include "game/bot/PlayReport.h"

using namespace game;
using nlohmann::json;

// Events carry a name, their fields, the time in seconds and the frame number. A scene event opens
// a level, a win or lose screen closes it, and settle adds the coins and files it under results.
TEST(BotReport, CountsEachLevelFromItsStartToItsResult) {
    PlayReport r;
    r.onEvent("shot", {{"hit", true}}, 0.1, 6);  // before any level: nothing to count into
    // The level's start: its result at 4.5 s and frame 270 gives 4.5 - 0.5 = 4 seconds and 270 -
    // 30 = 240 frames.
    r.onEvent("scene", {{"name", "main"}, {"level", 1}}, 0.5, 30);
    r.onEvent("shot", {{"hit", true}}, 1, 60);
    r.onEvent("shot", {{"hit", false}}, 1.2, 72);
    // A shot without a "hit" field still counts as a shot but not as a hit, which makes 3 shots
    // and 1 hit.
    r.onEvent("shot", json::object(), 1.3, 78);
    r.onEvent("player_hit", {{"damage", 4}, {"health", 96}}, 2, 120);
    r.onEvent("player_hit", {{"damage", 2.5}, {"health", 93.5}}, 2.5, 150);
    r.onEvent("enemy_dead", {{"left", 0}}, 3, 180);
    r.onEvent("screen", {{"which", "hud"}}, 3.1, 186);  // not a result
    EXPECT_FALSE(r.awaitingCoins());
    r.onEvent("screen", {{"which", "lose"}}, 4.5, 270);
    EXPECT_TRUE(r.awaitingCoins());
    r.onEvent("shot", {{"hit", true}}, 4.6, 276);  // after the result: not counted
    // Until this call the level is closed but has no coins and is not yet a result. Afterwards no
    // level is open, so current() is empty.
    r.settle(55);
    ASSERT_EQ(r.results().size(), 1u);
    const LevelResult& l = r.results()[0];
    EXPECT_EQ(l.level, 1);
    EXPECT_EQ(l.outcome, "lose");
    EXPECT_DOUBLE_EQ(l.seconds, 4.0);
    EXPECT_EQ(l.frames, 240);
    EXPECT_EQ(l.shots, 3);
    EXPECT_EQ(l.hits, 1);
    EXPECT_EQ(l.kills, 1);
    // 4 + 2.5, the sum of the damage fields. The health values play no part.
    EXPECT_DOUBLE_EQ(l.damageTaken, 6.5);
    EXPECT_EQ(l.coinsAfter, 55);
    EXPECT_FALSE(r.current());
}

TEST(BotReport, ALevelLeftWithoutAResultIsNoResult) {
    PlayReport r;
    r.onEvent("scene", {{"level", 3}}, 0, 0);
    r.onEvent("enemy_dead", json::object(), 1, 60);
    // A new scene event drops the open level together with its kill, even when the level number is
    // the same.
    r.onEvent("scene", {{"level", 3}}, 2, 120);  // reloaded before any result
    r.settle(10);                                // nothing awaits coins: ignored
    EXPECT_TRUE(r.results().empty());
    ASSERT_TRUE(r.current());
    EXPECT_EQ(r.current()->kills, 0) << "the new play counts from zero";
}

// Walking is the time between the state changes into and out of PLAYER_MOVING; a walk still
// going when the report is made counts up to then.
TEST(BotReport, WalkingSecondsAddUpTheWalksFromCoverToCover) {
    PlayReport r;
    r.onEvent("scene", {{"level", 2}}, 0, 0);
    // The first state has no predecessor, so "from" is null and must be accepted without starting
    // a walk.
    r.onEvent("state", {{"from", nullptr}, {"to", "READY"}}, 0, 0);
    // The first walk lasts from 1 to 3.5 and the second from 10 to 12: 2.5 + 2 = 4.5 seconds.
    // Supply, cover and shooting add nothing.
    r.onEvent("state", {{"from", "READY"}, {"to", "PLAYER_MOVING"}}, 1, 60);
    r.onEvent("state", {{"from", "PLAYER_MOVING"}, {"to", "SUPPLY"}}, 3.5, 210);
    r.onEvent("state", {{"from", "SUPPLY"}, {"to", "COVER"}}, 4, 240);
    r.onEvent("state", {{"from", "COVER"}, {"to", "SHOOTING"}}, 5, 300);
    r.onEvent("state", {{"from", "SHOOTING"}, {"to", "PLAYER_MOVING"}}, 10, 600);
    r.onEvent("state", {{"from", "PLAYER_MOVING"}, {"to", "SUPPLY"}}, 12, 720);
    r.onEvent("state", {{"from", "SUPPLY"}, {"to", "WIN"}}, 20, 1200);
    r.onEvent("screen", {{"which", "win"}}, 22, 1320);
    r.settle(10);
    ASSERT_EQ(r.results().size(), 1u);
    EXPECT_DOUBLE_EQ(r.results()[0].walkingSeconds, 4.5);

    r.onEvent("scene", {{"level", 3}}, 30, 1800);
    r.onEvent("state", {{"from", "READY"}, {"to", "PLAYER_MOVING"}}, 31, 1860);
    // The last argument is the current game time. The open walk began at 31, so it counts 33.5 -
    // 31 = 2.5, and the 4.5 of the level before is not carried over.
    const json j = r.toJson(1, 2000, 33.5);
    EXPECT_DOUBLE_EQ(j["levels"][0]["walking_seconds"].get<double>(), 4.5);
    EXPECT_DOUBLE_EQ(j["levels"][1]["walking_seconds"].get<double>(), 2.5) << "the walk in progress";
}

TEST(BotReport, JsonHasEveryLevelTheOpenOneAndTheTotals) {
    PlayReport r;
    r.onEvent("scene", {{"level", 1}}, 0, 0);
    r.onEvent("screen", {{"which", "win"}}, 30, 1800);
    r.settle(100);
    r.onEvent("scene", {{"level", 2}}, 31, 1860);
    // Arguments are wall seconds, frames and game seconds. The open level is measured up to them:
    // 50 - 31 = 19 seconds and 3000 - 1860 = 1140 frames.
    const json j = r.toJson(2.0, 3000, 50.0);
    ASSERT_EQ(j["levels"].size(), 2u);
    const json& first = j["levels"][0];
    for (const char* key : {"level", "outcome", "seconds", "walking_seconds", "frames", "shots", "hits", "kills",
                            "damage_taken", "coins_after"})
        EXPECT_TRUE(first.contains(key)) << key;
    EXPECT_EQ(first["outcome"], "win");
    EXPECT_EQ(first["coins_after"], 100);
    EXPECT_EQ(j["levels"][1]["outcome"], "unfinished");
    EXPECT_DOUBLE_EQ(j["levels"][1]["seconds"].get<double>(), 19.0);
    EXPECT_EQ(j["levels"][1]["frames"], 1140);
    // The unfinished level is listed above but does not count as a result.
    EXPECT_EQ(j["total"]["results"], 1);
    EXPECT_EQ(j["total"]["wins"], 1);
    EXPECT_DOUBLE_EQ(j["total"]["wall_seconds"].get<double>(), 2.0);
    // 3000 frames over 2 wall seconds.
    EXPECT_DOUBLE_EQ(j["total"]["frames_per_wall_second"].get<double>(), 1500.0);
    // An empty report with no wall time gives 0, where a plain 0 / 0 would give NaN.
    EXPECT_DOUBLE_EQ(PlayReport().toJson(0, 0, 0)["total"]["frames_per_wall_second"].get<double>(), 0.0);
}

TEST(BotReport, AFileThatCannotBeWrittenSaysSo) {
    std::string problem;
    // Failure is a false return and a message in `problem` that names the path. The test relies on
    // the directory not existing.
    EXPECT_FALSE(PlayReport::write("/nonexistent-dir/r.json", json::object(), problem));
    EXPECT_NE(problem.find("/nonexistent-dir/r.json"), std::string::npos) << problem;
}

TEST(BotReport, EachPlayOfALevelCountsItsTryAndItsAccuracy) {
    PlayReport r;
    // Plays one level from start to result, with the first `hits` of its shots hitting. The settle
    // at the end files the play before the next scene event arrives.
    const auto play = [&](int level, const char* outcome, int shots, int hits, double at) {
        r.onEvent("scene", {{"level", level}}, at, 0);
        for (int i = 0; i < shots; ++i) r.onEvent("shot", {{"hit", i < hits}}, at + 1, 0);
        r.onEvent("screen", {{"which", outcome}}, at + 2, 0);
        r.settle(0);
    };
    play(1, "win", 4, 3, 0);
    play(2, "lose", 5, 1, 10);
    // A play without a shot: its accuracy must come out as 0 and not as a division by zero.
    play(2, "lose", 0, 0, 20);
    play(2, "win", 2, 2, 30);
    const json j = r.toJson(1, 1, 1);
    ASSERT_EQ(j["levels"].size(), 4u);
    // Tries count per level, and lost plays count too: level 2 is lost twice and then won, giving
    // 1, 2, 3, while level 1 has its own count.
    const int tries[] = {1, 1, 2, 3};
    const double accuracy[] = {0.75, 0.2, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(j["levels"][i]["try"], tries[i]) << i;
        EXPECT_DOUBLE_EQ(j["levels"][i]["accuracy"].get<double>(), accuracy[i]) << i;
    }
}
