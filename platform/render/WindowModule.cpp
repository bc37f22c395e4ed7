// The desktop opens its window side from libridgeline_window.so beside the program. The module
// resolves the engine's symbols against the program itself, which exports them for it.
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "platform/render/WindowSide.h"

namespace platform {

bool openWindowModule(std::string& error) {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto file = (ec ? std::filesystem::path(".") : program.parent_path()) / "libridgeline_window.so";
    // Every symbol bound now, so that a module that does not fit fails here and not mid-frame.
    if (dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) return true;
    const char* why = dlerror();
    error = "window: cannot open " + file.string() + ": " + (why ? why : "unknown error");
    return false;
}

}  // namespace platform
