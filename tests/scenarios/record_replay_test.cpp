// --record and --input: a session played in a window replays headless to the same trace, and
// the session kept in tests/ keeps replaying.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <cstdlib>

#include "support/GameRun.h"
#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;

// The assets folder's parent is taken as the repository root; the path is only put together, so
// nothing here checks that the file exists.
std::string repo(const std::string& file) { return (fs::path(RIDGELINE_SOURCE_ASSETS).parent_path() / file).string(); }

// The trace without the window's own line, which a headless run has no window to write.
std::string traceWithoutWindow(const fs::path& file) {
    std::ifstream in(file);
    std::string line, out;
    // getline drops the line end and each kept line gets one back, so a missing newline at the end
    // of a file makes no difference. A file that does not open gives an empty string.
    while (std::getline(in, line))
        if (line.find("\"text\":\"window: ") == std::string::npos) out += line + "\n";
    return out;
}

class RecordReplay : public GameRun {
protected:
    RecordReplay() : GameRun("record") {}
    // A headless replay of `recording` into a fresh data dir; its trace.
    std::string replay(const std::string& recording, const std::string& name) {
        // The name keeps replays apart: "first" uses data-first and first.jsonl, so a second
        // replay in the same test does not start from the first one's saved progress.
        const fs::path data = dir_ / ("data-" + name), trace = dir_ / (name + ".jsonl");
        fs::create_directories(data);
        // No seed or length is passed, since a recording brings its own. The check is an EXPECT
        // because a gtest ASSERT cannot return from a function that has a value to return.
        EXPECT_EQ(runBinary("--headless --input '" + recording + "' --data-dir '" + data.string() + "' --trace '" +
                                trace.string() + "'",
                            120),
                  0)
            << output();
        return traceWithoutWindow(trace);
    }
};

TEST_F(RecordReplay, AWindowSessionReplaysHeadlessToTheSameTrace) {
    if (!VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
    VirtualDisplay display;
    ASSERT_TRUE(display.started());
    const fs::path recording = dir_ / "session.json", trace = dir_ / "window.jsonl";
    ::setenv("DISPLAY", display.name().c_str(), 1);
    // The GL driver's own allocations at exit are not ours to chase under the leak checker.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const bool hadOptions = asan != nullptr;
    // Copied because setenv may invalidate the pointer from getenv. With "a=1" the game gets
    // "a=1:detect_leaks=0"; the flag goes last so that it overrides an earlier one.
    const std::string kept = asan ? asan : "";
    ::setenv("ASAN_OPTIONS", (kept + (kept.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    // The status is only checked once the environment is restored, as a failed ASSERT leaves the
    // test at once and would leak the changes into later ones.
    const int status = runGame("--window 540x960 --seed 5 --seconds 11 --input '" + repo("tests/fight-play.json") +
                                   "' --record '" + recording.string() + "' --trace '" + trace.string() + "'",
                               120);
    ::unsetenv("DISPLAY");
    // Unset and empty are told apart, so the variable goes back to just what it was.
    if (hadOptions)
        ::setenv("ASAN_OPTIONS", kept.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
    ASSERT_EQ(status, 0) << output();
    const std::string played = traceWithoutWindow(trace);
    // Without this, two traces in which nothing happened would count as a match.
    ASSERT_NE(played.find("\"type\":\"shot\""), std::string::npos) << "the scripted fight fired no shot";
    EXPECT_EQ(replay(recording.string(), "replay"), played);
}

TEST_F(RecordReplay, TheKeptSessionReplaysTheSameEveryTime) {
    const std::string first = replay(repo("tests/recorded-session.json"), "first");
    EXPECT_NE(first.find("\"to\":\"SHOOTING\""), std::string::npos);
    EXPECT_NE(first.find("\"type\":\"shot\""), std::string::npos);
    EXPECT_EQ(replay(repo("tests/recorded-session.json"), "second"), first);
}

TEST_F(RecordReplay, OptionsThatCannotHoldAreRefused) {
    const std::string kept = "--input '" + repo("tests/recorded-session.json") + "' ";
    struct Case {
        std::string args;
        const char* says;
    };
    // The middle two contradict what the recording holds; the last is a plain script, which has no
    // length of its own.
    const Case cases[] = {
        {"--headless --seconds 1 --record '" + (dir_ / "r.json").string() + "'", "--record works only in a window"},
        {"--headless " + kept + "--seed 9", "recorded with --seed 5"},
        {"--headless " + kept + "--window 100x100", "recorded on a 540x960 screen"},
        {"--headless --input '" + repo("tests/tap-play.json") + "'", "give --frames or --seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(runGame(c.args, 30), 2);
        EXPECT_NE(output().find(c.says), std::string::npos) << output();
    }
}

}  // namespace
