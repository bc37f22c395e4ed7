// The navigation bakes shipped in assets/nav: every level starts from its shipped bake, so a
// fresh machine (or a first visit of the web page) bakes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

class ShippedBakes : public GameRun {
protected:
    ShippedBakes() : GameRun("bakes") {}
};

TEST_F(ShippedBakes, EveryLevelStartsFromItsShippedBake) {
    for (int level = 1; level <= 12; ++level) {
        SCOPED_TRACE(level);
        const fs::path cache = dir_ / ("cache-" + std::to_string(level));
        ASSERT_EQ(runGame("--headless --frames 2 --level " + std::to_string(level) + " --cache-dir '" + cache.string() + "'", 60),
                  0)
            << output();
        // A bake the shipped ones lack would have been written to this machine's cache (beside
        // the models it keeps there).
        bool baked = false;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(cache, ec))
            baked = baked || e.path().filename().string().rfind("navmesh-", 0) == 0;
        EXPECT_FALSE(baked)
            << "level " << level << " was baked: its shipped bake is missing or stale; run "
            << "build/ridgeline --bake-levels assets/nav and commit assets/nav";
    }
}

}  // namespace
