// The autoplay run of the executable.
#include "AutoplayRun.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>

#include "game/bot/Autoplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"

namespace app {

// Hands the engine's input a bot that plays the game, decides after a frame whether the run goes
// on, and writes the play report at the end. The constructor first tries the report file, then
// installs the bot; afterFrame turns the bot's result count and the simulated clock into an exit
// status, and finish turns the bot's records into JSON. A null bot_ marks a failed set-up, on
// which afterFrame and finish do nothing. The Options object is kept by reference, so it must
// outlive this one.
AutoplayRun::AutoplayRun(platform::Engine& engine, const Options& options)
    : engine_(engine), options_(options), started_(std::chrono::steady_clock::now()) {
    // Without --levels a window plays on until it is closed; headless stops after one result
    // unless --frames or --seconds say otherwise.
    if (options.levels) levels_ = *options.levels;
    else if (!options.headless || options.frames || options.seconds) levels_ = INT_MAX;
    if (!options.reportFile.empty() && !std::ofstream(options.reportFile, std::ios::trunc)) {
        std::fprintf(stderr, "--report: cannot write %s\n", options.reportFile.string().c_str());
        ready_ = false;
        return;
    }
    game::BotSettings settings = options.humanBot ? game::BotSettings::human(options.seed) : game::BotSettings{};
    settings.takeContinue = options.nativeSdkJvm;
    auto bot = std::make_unique<game::Autoplay>(engine, settings);
    // The plain pointer must be taken before the move below, which empties the unique_ptr.
    bot_ = bot.get();
    engine.service<platform::Input>().setBackend(std::move(bot));
}

std::optional<int> AutoplayRun::afterFrame() {
    if (!bot_) return std::nullopt;
    if (bot_->results() >= levels_) return 0;
    const double now = engine_.time().now;
    const bool inLevel = bot_->report().current().has_value();
    // A new result, or a level starting or ending, restarts the stall clock: with the last change
    // at 100 s, the run fails once the time passes 1000 s.
    if (bot_->results() != seenResults_ || inLevel != seenLevel_) {
        seenResults_ = bot_->results();
        seenLevel_ = inLevel;
        progressAt_ = now;
    }
    if (now - progressAt_ > kMaxLevelSeconds) {
        std::fprintf(stderr, "autoplay: no level result after %.0f simulated seconds; stopping\n", kMaxLevelSeconds);
        return 1;
    }
    return std::nullopt;
}

bool AutoplayRun::finish() {
    if (!bot_ || options_.reportFile.empty()) return true;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    const auto report = bot_->report().toJson(wall, engine_.time().frameCount, engine_.time().now);
    std::string problem;
    if (!game::PlayReport::write(options_.reportFile, report, problem)) {
        std::fprintf(stderr, "--report: %s\n", problem.c_str());
        return false;
    }
    return true;
}

}  // namespace app
