// Data directory choice and creation, following the XDG base directory rules for data.
#include "platform/store/DataDir.h"

#include <cstdlib>
#include <system_error>

#include "platform/store/StoreError.h"

namespace platform {

namespace fs = std::filesystem;

fs::path chooseDataDir(const std::optional<fs::path>& given, const char* xdgDataHome,
                       const char* home) {
    if (given) {
        if (given->empty()) throw StoreError("the data directory given is empty");
        return *given;
    }
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / "ridgeline";
    if (home && *home) return fs::path(home) / ".local" / "share" / "ridgeline";
    throw StoreError("no data directory: neither XDG_DATA_HOME nor HOME is set; pass --data-dir");
}

void createDataDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        throw StoreError("cannot create data directory " + dir.string() + ": " + ec.message());
    if (!fs::is_directory(dir, ec))
        throw StoreError("cannot use data directory " + dir.string() + ": not a directory");
}

fs::path resolveDataDir(const std::optional<fs::path>& given) {
    fs::path dir = chooseDataDir(given, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    createDataDir(dir);
    return dir;
}

}  // namespace platform
