// A player who taps play on level 6, the desert outpost, closes the supply panel and never shoots
// loses (the rocket soldiers' blasts reach behind cover): the trace shows the lose screen, and no win.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>


namespace fs = std::filesystem;


// Runs the game binary in a child process with a scripted finger, then judges the run by its trace
// alone. The loop reads the whole trace and only sets flags, so a win or a shot after the lose
// screen still fails the test.
TEST(NeverShoot, TappingPlayAndClosingTheSupplyPanelAloneEndsOnTheLoseScreen) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    const fs::path dir = fs::temp_directory_path() / ("ridgeline-never-shoot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path trace = dir / "trace.jsonl";
    const fs::path script = fs::path(RIDGELINE_SOURCE_ASSETS).parent_path() / "tests/never-shoot.json";
    // The game may simulate 400 seconds, while timeout limits the wall clock to 600. A hung run is
    // killed and ends with a status other than 0.
    const std::string cmd = "SDL_AUDIODRIVER=dummy timeout 600 '" + std::string(RIDGELINE_BINARY) +
                            "' --headless --seconds 400 --level 6 --data-dir '" + (dir / "data").string() + "' --input '" +
                            script.string() + "' --trace '" + trace.string() + "' >'" + (dir / "out.txt").string() +
                            "' 2>&1 </dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::ifstream in(trace);
    std::string line;
    bool played = false, lost = false, won = false, shot = false, rocket = false;
    int level = 0;
    double loseAt = 0;
    while (std::getline(in, line)) {
        // With exceptions off, a broken line gives a discarded value, so the test fails showing
        // that line instead of throwing.
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(e.is_discarded()) << line;
        const std::string type = e.value("type", "");
        if (type == "state" && e.value("to", "") == "PLAYER_MOVING") played = true;
        if (type == "shot") shot = true;
        if (type == "scene") level = e.value("level", 0);
        if (type == "enemy_shot" && e.value("enemy", "") == "Rocket") rocket = true;
        if (type == "screen" && e.value("which", "") == "win") won = true;
        // Only the first lose screen sets the time.
        if (type == "screen" && e.value("which", "") == "lose" && !lost) {
            lost = true;
            loseAt = e.value("t", 0.0);
        }
    }
    EXPECT_TRUE(played) << "the tap started the level";
    EXPECT_EQ(level, 6);
    EXPECT_TRUE(rocket) << "a rocket soldier fired";
    EXPECT_FALSE(shot);
    EXPECT_FALSE(won);
    EXPECT_TRUE(lost) << "no lose screen in 400 simulated seconds";
    EXPECT_GT(loseAt, 1.0);
    // The error code overload keeps a failed clean-up from throwing. A failed ASSERT above returns
    // before this point, which leaves the trace and out.txt on disk.
    std::error_code ec;
    fs::remove_all(dir, ec);
}
