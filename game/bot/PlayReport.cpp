// Counting the autoplay's levels from game events, and the report file.
#include "game/bot/PlayReport.h"

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace game {

namespace {

// Folds a stream of game events into one result per played level and writes the results out as
// JSON. A scene event opens the current result, later events add to it, and a win or lose screen
// freezes it until settle supplies the balance and moves it to the finished list. A granted
// continue that arrives before settle reopens the level instead. Events must therefore come in
// play order, with settle after a result screen.
nlohmann::json levelJson(const LevelResult& r) {
    // The cast keeps the fraction, so 3 hits of 4 shots give 0.75 and not 0; no shots give 0
    // instead of a division by zero.
    const double accuracy = r.shots > 0 ? static_cast<double>(r.hits) / r.shots : 0.0;
    return {{"level", r.level},       {"try", r.attempt},     {"accuracy", accuracy},
            {"outcome", r.outcome},   {"seconds", r.seconds}, {"walking_seconds", r.walkingSeconds},
            {"frames", r.frames},     {"shots", r.shots},     {"hits", r.hits},
            {"kills", r.kills},       {"damage_taken", r.damageTaken}, {"coins_after", r.coinsAfter},
            {"guns_bought", r.gunsBought}, {"bonuses", r.bonuses}};
}

}  // namespace

void PlayReport::onEvent(std::string_view type, const nlohmann::json& fields, double now, std::int64_t frame) {
    if (type == "scene") {
        // A new play of a level; one that was left without a result is not a result.
        current_ = LevelResult{};
        current_->level = fields.value("level", 0);
        // Counts settled results only: two finished plays of level 3 make the next one attempt 3,
        // while a play left early does not raise the number.
        current_->attempt = 1 + static_cast<int>(std::count_if(results_.begin(), results_.end(), [&](const LevelResult& r) {
                                return r.level == current_->level;
                            }));
        current_->outcome = "unfinished";
        startTime_ = now;
        startFrame_ = frame;
        walkingSince_.reset();
        awaitingCoins_ = false;
        return;
    }
    // Must stand before the guard below, which drops events while the balance is awaited. Counts
    // and start time are kept, so the next result screen measures the whole play.
    if (current_ && awaitingCoins_ && type == "bonus" && fields.value("what", "") == "granted" &&
        fields.value("which", "") == "continue") {
        // A loss bought back before it was counted: the level goes on.
        current_->outcome = "unfinished";
        current_->bonuses.push_back("continue");
        awaitingCoins_ = false;
        return;
    }
    if (!current_ || awaitingCoins_) return;  // counts stop at the result
    LevelResult& r = *current_;
    if (type == "bonus") {
        if (fields.value("what", "") == "granted") r.bonuses.push_back(fields.value("which", ""));
        return;
    }
    if (type == "state") {
        // "from" is null at a scene's first state.
        const auto is = [&](const char* key) { return fields.contains(key) && fields[key] == "PLAYER_MOVING"; };
        // A walk entered at 10 s and left at 12.5 s adds 2.5; without a recorded start nothing is
        // added.
        if (walkingSince_ && is("from")) r.walkingSeconds += now - *walkingSince_;
        walkingSince_.reset();
        if (is("to")) walkingSince_ = now;
        return;
    }
    if (type == "shot") {
        ++r.shots;
        if (fields.value("hit", false)) ++r.hits;
    } else if (type == "shop") {
        if (fields.value("what", "") == "buy") r.gunsBought.push_back(fields.value("gun", -1));
    } else if (type == "enemy_dead") {
        ++r.kills;
    } else if (type == "player_hit") {
        r.damageTaken += fields.value("damage", 0.0);
    } else if (type == "screen") {
        const std::string which = fields.value("which", "");
        if (which != "win" && which != "lose") return;
        r.outcome = which;
        r.seconds = now - startTime_;
        r.frames = frame - startFrame_;
        awaitingCoins_ = true;
    }
}

void PlayReport::settle(int coins) {
    // Does nothing unless a result waits, so a repeated call cannot store a level twice.
    if (!awaitingCoins_ || !current_) return;
    current_->coinsAfter = coins;
    results_.push_back(*current_);
    current_.reset();
    awaitingCoins_ = false;
}

nlohmann::json PlayReport::toJson(double wallSeconds, std::int64_t frames, double simSeconds) const {
    nlohmann::json levels = nlohmann::json::array();
    int wins = 0;
    for (const LevelResult& r : results_) {
        levels.push_back(levelJson(r));
        if (r.outcome == "win") ++wins;
    }
    if (current_) {
        // Works on a copy, so reporting in mid-level leaves the running counts alone. The open
        // level is listed but stays out of the results and wins totals.
        LevelResult open = *current_;
        open.seconds = simSeconds - startTime_;
        if (walkingSince_) open.walkingSeconds += simSeconds - *walkingSince_;
        open.frames = frames - startFrame_;
        levels.push_back(levelJson(open));
    }
    const double rate = wallSeconds > 0 ? static_cast<double>(frames) / wallSeconds : 0.0;
    return {{"levels", levels},
            {"total",
             {{"results", results_.size()},
              {"wins", wins},
              {"frames", frames},
              {"simulated_seconds", simSeconds},
              {"wall_seconds", wallSeconds},
              {"frames_per_wall_second", rate}}}};
}

bool PlayReport::write(const std::filesystem::path& file, const nlohmann::json& report, std::string& problem) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Cleared so that an older failure's code is not reported as the reason for this one.
    errno = 0;
    if (out) out << report.dump(2) << '\n';
    out.close();  // a full disk shows only when the buffer goes out
    // One check covers opening, writing and closing, since each failure leaves the stream in a
    // failed state.
    if (!out) {
        problem = file.string();
        problem += ": cannot write the report";
        if (errno) {
            problem += ": ";
            problem += std::strerror(errno);
        }
        return false;
    }
    return true;
}

}  // namespace game
