// The command line of the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    float dt = 1.0f / 60.0f;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::optional<std::filesystem::path> dataDir;
    std::filesystem::path cacheDir;     // baked navigation meshes; empty: the XDG default
    std::filesystem::path assetsDir;
    std::string scene = "main";
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowGiven = false;
    float renderScale = 1;              // the 3D view's fraction of the window
    bool autoRenderScale = false;       // --render-scale auto
    std::optional<int> level;           // stored as "CurrentLevel" before start-up
    std::optional<int> aimMode;         // stored as "AimMode" before start-up: 1 fixed rate, 2 direct
    std::optional<int> aimSensitivity;  // stored as "AimSensitivity" (percent) before start-up
    std::string language;               // shown instead of the stored choice (not stored); empty: the stored one
    std::filesystem::path traceFile;    // game events as JSON lines
    std::vector<std::string> traceOnly; // only these event types (all when empty)
    std::filesystem::path inputFile;    // timed pointer actions, or a recorded session, instead of the player's
    std::filesystem::path recordFile;   // windowed: the session's pointer, frame by frame, for --input
    bool checkLevels = false;           // check every level file and exit
    std::filesystem::path bakeLevelsDir; // bake every level's navigation mesh into this folder and exit
    std::filesystem::path screenshot;   // windowed: write this PNG of the frame at `screenshotAt`, then exit
    double screenshotAt = 0;            // simulated seconds
    bool autoplay = false;              // the bot plays through the scripted pointer
    bool humanBot = false;              // autoplay: with a person's reaction, pace and aim
    std::optional<int> levels;          // autoplay: stop after this many level results
    std::filesystem::path reportFile;   // autoplay: what happened in each level, as JSON
    bool nativeSdkJvm = false;          // --native-sdk jvm: a JVM with our Java side plays the phone's SDK
    std::string sdkAnswer = "1";        // what that Java side answers: a code, or "none"
    int sdkChannel = 0;                 // its store channel
    int sdkDelayMs = 100;               // how long it takes to answer (wall time)
    std::string adFill = "both";        // which simulated ad networks fill their loads: both, a, b, none
    std::string adVideo = "complete";   // how a simulated video ends when no player ends it: complete, skip, fail
    float adSeconds = 5;                // how long a simulated video plays
};

// Parses argv. On a bad option or value prints what is wrong and returns the exit status
// (2; 0 for --help) in `exitCode`.
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode);

}  // namespace app
