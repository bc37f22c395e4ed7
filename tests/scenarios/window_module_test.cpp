// The program keeps its window side in libridgeline_window.so beside it: a headless run maps none
// of the window's libraries and plays without the module, while a window run without it stops
// with one line naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

class WindowModule : public GameRun {
protected:
    WindowModule() : GameRun("window-module") {}

    // The program copied alone into a folder of its own: no module beside it.
    fs::path alone() {
        const fs::path copy = dir_ / "alone" / "ridgeline";
        fs::create_directories(copy.parent_path());
        fs::copy_file(RIDGELINE_BINARY, copy);
        return copy;
    }
    int runProgram(const fs::path& program, const std::string& args, const std::string& env = "") {
        const std::string cmd = "SDL_AUDIODRIVER=dummy timeout 120 env " + env + " '" + program.string() + "' --data-dir '" +
                                (dir_ / "data").string() + "' --assets '" + RIDGELINE_SOURCE_ASSETS + "' " + args +
                                " >'" + (dir_ / "out.txt").string() + "' 2>&1 </dev/null";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(WindowModule, TheProgramLoadsNoWindowLibraryAtStart) {
    // What the dynamic loader maps before main, as ldd lists it.
    ASSERT_EQ(runProgram(RIDGELINE_BINARY, "", "LD_TRACE_LOADED_OBJECTS=1"), 0);
    const std::string loaded = output();
    EXPECT_NE(loaded.find("libsqlite3"), std::string::npos) << loaded;
    for (const char* lib : {"libSDL2", "libGLES", "libEGL", "libfontconfig", "libfreetype", "libX11", "libasound"})
        EXPECT_EQ(loaded.find(lib), std::string::npos) << lib << " is mapped at start:\n" << loaded;
}

TEST_F(WindowModule, HeadlessPlaysWithoutTheModuleAndAWindowSaysItIsMissing) {
    const fs::path program = alone();
    EXPECT_EQ(runProgram(program, "--headless --frames 30"), 0) << output();

    EXPECT_EQ(runProgram(program, "--screenshot '" + (dir_ / "shot.png").string() + "'"), 2);
    const std::string said = output();
    EXPECT_NE(said.find("window: cannot open " + (program.parent_path() / "libridgeline_window.so").string()),
              std::string::npos)
        << said;
    EXPECT_FALSE(fs::exists(dir_ / "shot.png"));
}

}  // namespace
