// Test entry point shared by every test binary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    // The game run by a test keeps its navigation cache in a folder of this binary's own, never
    // in the real one of whoever runs the tests.
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("ridgeline-test-cache-" + std::to_string(::getpid()));
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(cache, ignored);
    return result;
}
