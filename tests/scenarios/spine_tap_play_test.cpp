// The game from its executable: a fresh data folder, the real main scene and level 1, the play
// button tapped through the scripted pointer; the trace shows the walk to the first cover.
#include <gtest/gtest.h>

#include "support/GameRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Json.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;

// Each test gets a folder of its own from GameRun, and `run` and `trace` share one file in it,
// t.jsonl. Call `trace` after the run it should describe.
class Spine : public GameRun {
protected:
    Spine() : GameRun("spine") {}

    // Runs the game headless with `args` and a trace file; its exit status.
    int run(const std::string& args) {
        // The 300 is a limit in real seconds, separate from --seconds: a hung game is stopped by
        // `timeout` and comes back as a nonzero status.
        return runGame("--headless --trace '" + (dir_ / "t.jsonl").string() + "' " + args, 300);
    }
    std::vector<Json> trace() const {
        std::vector<Json> out;
        // A file that cannot be opened yields no lines, so the result is empty and every `find` on
        // it gives -1.
        std::ifstream in(dir_ / "t.jsonl");
        std::string line;
        while (std::getline(in, line)) out.push_back(Json::parse(line));
        return out;
    }
};

// Index of the first event at or after `from` whose fields all match; -1 when none.
long find(const std::vector<Json>& events, const Json& match, long from = 0) {
    // `from` is used as an index unchecked, so a -1 from an earlier search must be caught by an
    // ASSERT before it is passed here.
    for (long i = from; i < static_cast<long>(events.size()); ++i) {
        bool all = true;
        // A field the event lacks reads as null, which differs from the wanted value, so other
        // kinds of event simply fail to match. Fields not named in `match` are ignored.
        for (auto it = match.begin(); it != match.end(); ++it) all = all && events[i].value(it.key(), Json()) == it.value();
        if (all) return i;
    }
    return -1;
}

}  // namespace

TEST_F(Spine, TapToPlayWalksToTheFirstCoverAndOpensTheSupplyPanel) {
    const std::string script = std::string(RIDGELINE_SOURCE_ASSETS) + "/../tests/tap-play.json";
    ASSERT_EQ(run("--seconds 12 --input '" + script + "'"), 0) << output();
    const auto events = trace();
    const long scene = find(events, {{"type", "scene"}, {"name", "main"}, {"level", 1}});
    const long ready = find(events, {{"type", "state"}, {"to", "READY"}});
    ASSERT_GE(ready, 0) << output();
    ASSERT_GE(scene, 0);
    // Searching from `ready` makes the order part of the check: a move logged earlier is not
    // found.
    const long moving = find(events, {{"type", "state"}, {"from", "READY"}, {"to", "PLAYER_MOVING"}}, ready);
    ASSERT_GT(moving, ready);
    EXPECT_GE(events[moving]["t"].get<double>(), 1.0) << "not before the tap";
    EXPECT_GE(find(events, {{"type", "camera"}, {"mode", "ThirdPerson"}}, ready), 0);
    const long started = find(events, {{"type", "wave"}, {"segment", 0}, {"wave", 0}, {"what", "started"}}, moving);
    EXPECT_GT(started, moving);
    const long supply = find(events, {{"type", "state"}, {"from", "PLAYER_MOVING"}, {"to", "SUPPLY"}}, moving);
    // Must stop the test on failure, since `supply` indexes `events` below.
    ASSERT_GT(supply, moving) << "the avatar reaches its cover within 12 s";
    EXPECT_LT(events[supply]["t"].get<double>(), 12.0);
    // Measures the walk alone: leaving READY at 1.5 and reaching SUPPLY at 4.0 would give 2.5,
    // which passes.
    EXPECT_GT(events[supply]["t"].get<double>() - events[moving]["t"].get<double>(), 1.0) << "it walked there";
    EXPECT_EQ(find(events, {{"type", "state"}, {"to", "DEAD"}}), -1);
}

TEST_F(Spine, StoredLevelAndRepairFromTheCommandLine) {
    ASSERT_EQ(run("--seconds 0.2 --level 3"), 0) << output();
    EXPECT_GE(find(trace(), {{"type", "scene"}, {"level", 3}}), 0);
    // Runs on the same data folder as the level 3 run above, without a reset between them.
    ASSERT_EQ(run("--seconds 0.2 --level 99"), 0) << output();
    const auto events = trace();
    EXPECT_GE(find(events, {{"type", "store"}, {"key", "CurrentLevel"}, {"value", 1}}), 0) << "repaired and stored";
    EXPECT_GE(find(events, {{"type", "scene"}, {"level", 1}}), 0);
}

TEST_F(Spine, AJeepLevelStartsInTheJeepView) {
    ASSERT_EQ(run("--seconds 0.2 --level 4"), 0) << output();
    const auto events = trace();
    EXPECT_GE(find(events, {{"type", "scene"}, {"level", 4}}), 0);
    EXPECT_GE(find(events, {{"type", "camera"}, {"mode", "Jeep"}}), 0);
}
