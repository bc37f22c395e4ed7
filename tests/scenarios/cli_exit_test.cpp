// The game binary's exit status and messages for the command line and the saved-settings file:
// a bad option is refused with 2 and a line; a garbage settings file is set aside and the run
// still ends well.
#include <gtest/gtest.h>

#include "support/GameRun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class GameBinary : public GameRun {
protected:
    GameBinary() : GameRun("cli") {}
    int run(const std::string& args) { return runGame(args, 120); }
};

TEST_F(GameBinary, BadOptionsAreRefusedWithTwoAndALine) {
    struct Case {
        std::string args;
        std::string mentions;
    };
    const std::string pipe = (dir_ / "pipe").string();
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--headless", "--frames or --seconds"},
        {"--headless --frames 0", "--frames"},
        {"--headless --seconds 1 --window 12x9000", "--window"},
        {"--headless --seconds 1 --render-scale 0.2", "--render-scale"},
        {"--headless --seconds 1 --render-scale 1.01", "--render-scale"},
        {"--headless --seconds 1 --render-scale nan", "--render-scale"},
        {"--headless --seconds 1 --render-scale 1e-1", "--render-scale"},
        {"--headless --seconds 1 --render-scale ''", "--render-scale"},
        {"--headless --seconds 1 --scene no_such_scene", "no_such_scene"},
        {"--headless --seconds 1 --screenshot x.png", "--screenshot"},
        {"--at 2", "--at"},
        // No NaN or infinity for any number, no time beyond a day, no whole number beyond 64 bits.
        {"--headless --frames 10 --dt nan", "--dt"},
        {"--headless --frames 10 --dt inf", "--dt"},
        {"--headless --seconds nan", "--seconds"},
        {"--headless --seconds inf", "--seconds"},
        {"--headless --seconds 1e308", "--seconds"},
        {"--screenshot x.png --at nan", "--at"},
        {"--screenshot x.png --at 1e308", "--at"},
        {"--headless --frames 9223372036854775808", "--frames"},
        {"--headless --frames 1e3", "--frames"},
        {"--headless --seconds 1 --seed 18446744073709551616", "--seed"},
        {"--headless --seconds 1 --seed -1", "--seed"},
        {"--headless --seconds 1 --level nan", "--level"},
        {"--headless --seconds 1 --aim sideways", "--aim"},
        {"--headless --seconds 1 --lang fr", "--lang"},
        {"--headless --seconds 1 --lang ''", "--lang"},
        {"--headless --seconds 1 --lang ../zh", "--lang"},
        {"--headless --seconds 1 --aim-sensitivity 9", "--aim-sensitivity"},
        // An empty path does not quietly mean the default.
        {"--headless --seconds 1 --trace ''", "--trace"},
        {"--headless --seconds 1 --input ''", "--input"},
        {"--headless --autoplay --report ''", "--report"},
        // A script that is no regular file, or a huge one, is not read.
        {"--headless --seconds 1 --input /dev/zero", "/dev/zero: not a regular file"},
        // Given but empty is no value, not the default.
        {"--headless --seconds 1 --seed ''", "--seed: expected a whole number"},
        {"--headless --seconds 1 --window ''", "--window: expected WxH"},
        // Numbers are decimal: no hexadecimal or binary.
        {"--headless --seconds 0x10", "--seconds: expected a finite number in decimal digits, got 0x10"},
        {"--headless --frames 10 --dt 0x1p-6", "--dt"},
        {"--headless --seconds 1 --level 0x2", "--level: expected a whole number in decimal digits"},
        {"--headless --seconds 1 --sdk-answer -2147483649", "--sdk-answer"},
        // A named pipe is no file to write to: with no reader it never opens.
        {"--headless --seconds 1 --trace '" + pipe + "'", "--trace: " + pipe + ": not a regular file (a named pipe)"},
        {"--headless --autoplay --report '" + pipe + "'", "--report: " + pipe + ": not a regular file (a named pipe)"},
        {"--screenshot '" + pipe + "' --at 1", "--screenshot: " + pipe + ": not a regular file (a named pipe)"},
        {"--screenshot '" + dir_.string() + "'", "--screenshot: " + dir_.string() + ": not a regular file (a folder)"},
    };
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(c.args), 2) << output();
        EXPECT_NE(output().find(c.mentions), std::string::npos) << output();
    }
    EXPECT_FALSE(fs::exists(dir_ / "x.png"));

    {
        std::ofstream big(dir_ / "big.json");
        big << "[" << std::string(5 * 1024 * 1024, ' ') << "]";
    }
    EXPECT_EQ(run("--headless --seconds 1 --input '" + (dir_ / "big.json").string() + "'"), 2) << output();
    EXPECT_NE(output().find("big.json: larger than 4 MB"), std::string::npos) << output();

    // The data dir, given empty on purpose.
    EXPECT_EQ(runBinary("--headless --seconds 1 --data-dir ''", 60), 2) << output();
    EXPECT_NE(output().find("--data-dir"), std::string::npos) << output();
}

// The trace opens before the store, so the line about a set-aside file is in it.
TEST_F(GameBinary, SetAsideLineOfTheStoreReachesTheTrace) {
    std::ofstream(dir_ / "data" / "settings.db", std::ios::binary) << std::string(4096, 'x');
    const fs::path trace = dir_ / "t.jsonl";
    ASSERT_EQ(run("--headless --seconds 0.5 --trace '" + trace.string() + "'"), 0) << output();
    std::ifstream in(trace);
    bool found = false;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"type\":\"log\"") != std::string::npos && line.find("settings.db") != std::string::npos &&
            line.find("damaged") != std::string::npos)
            found = true;
    EXPECT_TRUE(found) << "no log event about the set-aside store in the trace";
}

TEST_F(GameBinary, NumbersAtTheirLimitsAreTaken) {
    EXPECT_EQ(run("--headless --seconds 0.1 --frames 9223372036854775807 --seed 18446744073709551615"), 0) << output();
    EXPECT_EQ(run("--headless --frames 2 --seconds 86400 --dt 1"), 0) << output();
    EXPECT_EQ(run("--headless --frames 2 --seconds .5 --sdk-answer -2147483648"), 0) << output();
    EXPECT_EQ(run("--headless --frames 2 --sdk-answer 2147483647 --trace /dev/null"), 0) << output();
}

// A file that cannot be written to (a full disk) is a line and status 1, never a quiet 0.
TEST_F(GameBinary, WriteErrorsOnTraceAndReportEndWithOneAndALine) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    struct Case {
        const char* args;
        const char* mentions;
    };
    const Case cases[] = {
        {"--headless --seconds 1 --trace /dev/full", "--trace: cannot write \"/dev/full\""},
        {"--headless --autoplay --frames 30 --report /dev/full", "--report: /dev/full: cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(c.args), 1) << output();
        EXPECT_NE(output().find(c.mentions), std::string::npos) << output();
    }
}

// What the parser or the level limits refuse is refused at its place by the level check, and
// a script the same way by --input.
TEST_F(GameBinary, CheckLevelsAndInputRefuseBadFilesAtTheirPlace) {
    const fs::path assets = dir_ / "assets";
    fs::create_directories(assets / "levels");
    fs::create_directories(assets / "scenes");
    fs::copy(fs::path(RIDGELINE_SOURCE_ASSETS) / "templates", assets / "templates", fs::copy_options::recursive);
    fs::create_directory_symlink(fs::path(RIDGELINE_SOURCE_ASSETS) / "models", assets / "models");
    std::ifstream shipped(fs::path(RIDGELINE_SOURCE_ASSETS) / "levels" / "Level1.json");
    const std::string level1{std::istreambuf_iterator<char>(shipped), {}};
    std::string weak = level1;
    weak.replace(weak.find("\"playerHP\": 100"), 15, "\"playerHP\": 0");
    struct Case {
        const char* name;
        std::string text;
        const char* line;
    };
    const Case cases[] = {
        {"a number too large", R"({"object": {"position": [1e309, 0, 8]}})",
         "Level1.json: object.position[0]: a number too large for a double"},
        {"a NUL and junk after the level", level1 + std::string("\0 junk {{{", 10), "Level1.json: $: malformed JSON (a NUL byte"},
        {"a key twice", R"({"object": {"components": [{"type": "GameLevelData", "reward": 100, "reward": 5000}]}})",
         "Level1.json: object.components[0].reward: the key \"reward\" appears twice"},
        {"no player health", weak, "Level1.json: object.components[0].playerHP: the player's health is 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(assets / "levels" / "Level1.json", std::ios::binary) << c.text;
        EXPECT_EQ(run("--check-levels --assets '" + assets.string() + "'"), 2) << output();
        EXPECT_NE(output().find(c.line), std::string::npos) << output();
    }
    std::ofstream(dir_ / "taps.json", std::ios::binary) << std::string(R"([{"at": 1, "tap": "StartMenu/PlayButton"}])") +
                                                            std::string("\0 junk", 6);
    EXPECT_EQ(run("--headless --seconds 1 --input '" + (dir_ / "taps.json").string() + "'"), 2) << output();
    EXPECT_NE(output().find("taps.json: $: malformed JSON (a NUL byte at line 1, column 42)"), std::string::npos) << output();
}

TEST_F(GameBinary, GarbageSettingsFileIsSetAsideAndPlayGoesOn) {
    const fs::path db = dir_ / "data" / "settings.db";
    {
        std::ofstream out(db, std::ios::binary);
        out << "this is not a database at all, only some words and \x01\x02\x03 bytes";
        for (int i = 0; i < 200; ++i) out << "garbage ";
    }
    const auto garbageSize = fs::file_size(db);
    ASSERT_EQ(run("--headless --seconds 2"), 0) << output();
    EXPECT_NE(output().find("settings.db"), std::string::npos) << "no line about the damaged file: " << output();

    int setAside = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("settings.db.damaged-", 0) != 0) continue;
        ++setAside;
        EXPECT_EQ(fs::file_size(entry.path()), garbageSize) << "the set-aside file keeps its bytes";
    }
    EXPECT_EQ(setAside, 1);
    EXPECT_TRUE(fs::exists(db)) << "a fresh store took its place";

    // The fresh file is a good one: the next run neither complains nor sets anything aside.
    ASSERT_EQ(run("--headless --seconds 0.5"), 0) << output();
    EXPECT_EQ(output().find("damaged"), std::string::npos) << output();
}

}  // namespace

// Analytics that cannot be written (a folder in the file's place) cost one line; play goes on.
TEST_F(GameBinary, AnalyticsThatCannotBeWrittenAreALine) {
    fs::create_directories(dir_ / "data" / "analytics.jsonl");
    ASSERT_EQ(run("--headless --seconds 0.5"), 0) << output();
    EXPECT_NE(output().find("analytics.jsonl: cannot be written (a folder of that name is in the way)"), std::string::npos)
        << output();
}

namespace {

// Every JSON line of a trace file.
std::vector<nlohmann::json> traceLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Another program holding the settings file's write lock while it lives.
class WriteLock {
public:
    explicit WriteLock(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    bool held() const { return held_; }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

}  // namespace

// A level won while another program holds the file's write lock: the store still reads, every
// write waits its moment and fails, and nothing that needs a write happens or is traced as done.
TEST_F(GameBinary, ProgressThatCannotBeSavedIsNeverTracedAsSavedAndEndsWithThree) {
    ASSERT_EQ(run("--headless --frames 2"), 0) << output();  // the file and its table
    const fs::path trace = dir_ / "t.jsonl", report = dir_ / "r.json";
    {
        const WriteLock lock(dir_ / "data" / "settings.db");
        ASSERT_TRUE(lock.held());
        EXPECT_EQ(run("--headless --autoplay --seed 3 --trace '" + trace.string() + "' --report '" + report.string() + "'"), 3)
            << output();
    }
    EXPECT_NE(output().find("progress could not be saved: "), std::string::npos) << output();
    int failed = 0, notices = 0;
    for (const auto& e : traceLines(trace)) {
        const std::string type = e.value("type", "");
        EXPECT_NE(type, "store") << e.dump();
        failed += type == "store_failed";
        if (type == "bonus") {
            EXPECT_NE(e.value("what", ""), "granted") << e.dump();
        }
        if (type == "ui" && e.value("path", "") == "Canvas/CoinFlight") {
            EXPECT_FALSE(e.value("shown", true)) << e.dump();
        }
        if (type == "label" && e.value("path", "") == "Canvas/Notice/Panel/Text") notices += e.value("text", "") == "进度未能保存";
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(notices, 0) << "the player is told";
    std::ifstream in(report);
    const auto r = nlohmann::json::parse(in);
    EXPECT_EQ(r["levels"][0]["outcome"], "win");
    EXPECT_TRUE(r["levels"][0]["guns_bought"].empty()) << "no purchase without its save";

    // Nothing of it reached the file: the next run starts at level 1 with no coins.
    EXPECT_EQ(run("--headless --frames 2 --trace '" + trace.string() + "'"), 0) << output();
    int titles = 0;
    for (const auto& e : traceLines(trace)) {
        if (e.value("type", "") != "label" || e.value("path", "") != "Canvas/GameMenu/TopBar/LevelText") continue;
        EXPECT_EQ(e.value("text", ""), "第1关");
        ++titles;
    }
    EXPECT_GT(titles, 0);
}

// A file another program holds for longer than the game waits at start-up: one line, in the
// trace too, and the run plays on from memory.
TEST_F(GameBinary, AStoreLockedAtStartUpIsWaitedForThenPlayedFromMemoryWithALine) {
    ASSERT_EQ(run("--headless --frames 2"), 0) << output();
    const fs::path file = dir_ / "data" / "settings.db", trace = dir_ / "t.jsonl";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE settings SET value = value",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(run("--headless --seconds 0.5 --trace '" + trace.string() + "'"), 0) << output();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const std::string line = "stayed locked by another program for the 1000 ms the game waits; progress of this run is kept in memory only";
    EXPECT_NE(output().find(line), std::string::npos) << output();
    bool traced = false;
    for (const auto& e : traceLines(trace)) traced = traced || (e.value("type", "") == "log" && e.value("text", "").find(line) != std::string::npos);
    EXPECT_TRUE(traced);
    EXPECT_TRUE(fs::exists(file)) << "a locked file is never set aside";
}
