// setAside: rename without replacing, falling back to check-then-rename where the kernel or the
// file system lacks an atomic no-replace rename.
#include "platform/store/SetAside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>

#include "platform/store/StoreError.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Looks at the name itself without following a link, so a dangling symlink counts as taken. A name
// that cannot be examined counts as free.
bool taken(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

[[noreturn]] void cannotMove(const fs::path& from, const fs::path& to, int error) {
    throw StoreError("could not move " + from.string() + " to " + to.string() + ": " +
                     std::strerror(error));
}

// False when `to` already exists; throws on any other failure.
bool moveWithoutReplacing(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    // EINVAL and ENOSYS mean that the flag or the call is not supported here, so the plain rename
    // below gets its turn.
    if (errno != EINVAL && errno != ENOSYS) cannotMove(from, to, errno);
#endif
    // Plain rename replaces an existing file, so the name has to be checked first.
    if (taken(to)) return false;
    if (std::rename(from.c_str(), to.c_str()) != 0) cannotMove(from, to, errno);
    return true;
}

void moveSideFiles(const fs::path& file, const fs::path& aside) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path from = file.string() + suffix;
        if (!taken(from)) continue;
        const fs::path to = aside.string() + suffix;
        // The main file has already moved and its side files must carry the same new name, so a
        // taken name is an error here, not a reason to try another number.
        if (!moveWithoutReplacing(from, to)) cannotMove(from, to, EEXIST);
    }
}

}  // namespace

fs::path setAside(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + utcStamp();
    // The first try has no number, the next ones end in "-2" up to "-1000". Only a taken name
    // leads to another try; other failures throw from the move.
    for (int n = 1; n <= 1000; ++n) {
        const fs::path candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (moveWithoutReplacing(file, candidate)) {
            moveSideFiles(file, candidate);
            return candidate;
        }
    }
    throw StoreError("could not find a free name to set " + file.string() + " aside");
}

}  // namespace platform
