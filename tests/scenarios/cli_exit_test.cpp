// The game binary's exit status and messages for the command line and the saved-settings file:
// a bad option is refused with 2 and a line; a garbage settings file is set aside and the run
// still ends well.
#include <gtest/gtest.h>

#include "support/GameRun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
        const char* args;
        const char* mentions;
    };
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--headless", "--frames or --seconds"},
        {"--headless --frames 0", "--frames"},
        {"--headless --seconds 1 --window 12x9000", "--window"},
        {"--headless --seconds 1 --scene no_such_scene", "no_such_scene"},
        {"--headless --seconds 1 --screenshot x.png", "--screenshot"},
        {"--at 2", "--at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(c.args), 2) << output();
        EXPECT_NE(output().find(c.mentions), std::string::npos) << output();
    }
    EXPECT_FALSE(fs::exists(dir_ / "x.png"));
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
