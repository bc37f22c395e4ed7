// storeSay: the one place store messages leave through.
#include "platform/store/StoreLog.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace platform {

void storeSay(const StoreLog& log, std::string_view line) {
    // SQLite's reasons can span lines; a log line must stay one line.
    std::string one(line);
    std::replace_if(one.begin(), one.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    if (log) {
        log(one);
        return;
    }
    std::fwrite(one.data(), 1, one.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace platform
