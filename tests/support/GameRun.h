// Runs the built game as a player would start it, with a data dir of the test's own, and reads
// back what it printed. Scenario tests derive from it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class GameRun : public ::testing::Test {
protected:
    explicit GameRun(const std::string& tag)
        : dir_(std::filesystem::temp_directory_path() / ("ridgeline-" + tag + "-" + std::to_string(::getpid()))) {}

    void SetUp() override {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The game with `args` after --data-dir, stopped after `timeoutSeconds`; its exit status.
    int runGame(const std::string& args, int timeoutSeconds) {
        return runBinary("--data-dir '" + (dir_ / "data").string() + "' " + args, timeoutSeconds);
    }
    // The game with exactly `args`.
    int runBinary(const std::string& args, int timeoutSeconds) {
        const std::string cmd = "SDL_AUDIODRIVER=dummy timeout " + std::to_string(timeoutSeconds) + " '" +
                                std::string(RIDGELINE_BINARY) + "' " + args + " >'" + (dir_ / "out.txt").string() +
                                "' 2>&1 </dev/null";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() const {
        std::ifstream in(dir_ / "out.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir_;
};
