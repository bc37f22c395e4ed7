// The memory soak: the bot plays 1,000 levels headless in one run, as
// `ridgeline --headless --autoplay --levels 1000` does (a settings file in a data dir of its own,
// scene reloads between levels), and the resident memory is read as it goes. It prints the
// resident size every 50 levels and the growth from level 50 to the last; run it by hand
// (`build-bench/soak_bench [levels]`), it is not a test.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/bot/Autoplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/store/OpenSettingsStore.h"
#include "platform/store/SettingsStore.h"

namespace {

constexpr double kLevelLimit = 900;  // simulated seconds without a result end the soak

// Resident set size of this process in kB, from /proc.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (levels < 50) {
        std::fprintf(stderr, "usage: soak_bench [levels, at least 50]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ridgeline-soak-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");

    platform::EngineConfig config;
    config.assetsDir = RIDGELINE_SOURCE_ASSETS;
    config.dataDir = dir / "data";
    config.cacheDir = dir / "cache";
    platform::Engine engine(config);
    engine.setStore(platform::openSettingsStore(config.dataDir, [](std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }));
    auto owned = std::make_unique<game::Autoplay>(engine);
    game::Autoplay& bot = *owned;
    engine.service<platform::Input>().setBackend(std::move(owned));
    if (!engine.loadSceneNow("main")) {
        std::fprintf(stderr, "the main scene does not load\n");
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    long atFifty = 0;
    double levelStart = 0;
    int seen = 0;
    int status = 0;
    while (seen < levels) {
        engine.step();
        if (bot.results() == seen) {
            if (engine.time().now - levelStart > kLevelLimit) {
                std::fprintf(stderr, "level result %d: none within %.0f simulated seconds\n", seen + 1, kLevelLimit);
                status = 1;
                break;
            }
            continue;
        }
        seen = bot.results();
        levelStart = engine.time().now;
        if (seen % 50 == 0) {
            const long kb = residentKb();
            if (seen == 50) atFifty = kb;
            std::printf("level %4d: resident %.1f MB\n", seen, static_cast<double>(kb) / 1024.0);
            std::fflush(stdout);
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long atEnd = residentKb();
    std::printf("resident at level 50: %.1f MB, at level %d: %.1f MB, growth %.2f MB\n",
                static_cast<double>(atFifty) / 1024.0, seen, static_cast<double>(atEnd) / 1024.0,
                static_cast<double>(atEnd - atFifty) / 1024.0);
    std::printf("%lld frames in %.1f wall seconds: %.0f simulated frames per wall second\n",
                static_cast<long long>(engine.time().frameCount), wall,
                static_cast<double>(engine.time().frameCount) / wall);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return status;
}
