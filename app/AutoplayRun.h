// The --autoplay run: puts the bot on the pointer, says when to stop (--levels results, or a
// level that never ends), and writes the --report file at the end.
#pragma once

#include <chrono>
#include <optional>

#include "Options.h"

namespace platform {
class Engine;
}
namespace game {
class Autoplay;
}

namespace app {

class AutoplayRun {
public:
    // A level that shows no result in this much simulated time ends the run as a failure.
    static constexpr double kMaxLevelSeconds = 900;

    AutoplayRun(platform::Engine& engine, const Options& options);
    // False (after saying why) when the report file cannot be written; checked before playing
    // so that a long run does not end without its report.
    bool ready() const { return ready_; }

    // Asked after every frame: a value ends the run with that exit status.
    std::optional<int> afterFrame();
    // Writes the report when one was asked for; false (after saying why) when it cannot.
    bool finish();

private:
    platform::Engine& engine_;
    const Options& options_;
    game::Autoplay* bot_ = nullptr;  // owned by the engine's input
    int levels_ = 1;
    bool ready_ = true;
    int seenResults_ = 0;
    bool seenLevel_ = false;
    double progressAt_ = 0;  // when a level last started or ended
    std::chrono::steady_clock::time_point started_;
};

}  // namespace app
