// PlayReport: what happened in each level the autoplay played, counted from the game's own
// events (level start, guns bought, shots, enemy deaths, hits on the player, the walks, the result screens), and the
// --report file written from it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct LevelResult {
    int level = 0;
    int attempt = 1;           // the how-manieth play of this level in the run
    std::string outcome;       // "win", "lose", or "unfinished" for a level still in play
    double seconds = 0;        // simulated, from the level's start to its result screen
    double walkingSeconds = 0; // of them, the avatar's walks from cover to cover (PLAYER_MOVING)
    std::int64_t frames = 0;
    int shots = 0;
    int hits = 0;              // shots whose hit reached something that takes damage
    int kills = 0;
    double damageTaken = 0;
    int coinsAfter = 0;        // the stored balance once the result (and its reward) is in
    std::vector<int> gunsBought;  // weapon ids bought in the shop before the level's play
    std::vector<std::string> bonuses;  // the rewarded bonuses granted, in order ("coin", "continue", ...)
};

class PlayReport {
public:
    // One game event, at simulated time `now` and frame `frame`.
    // The events onEvent reads (the only ones it is told of: keep the two in step).
    static inline const std::vector<std::string> kEventTypes{"scene", "shot", "shop", "enemy_dead", "player_hit", "screen", "bonus", "state"};
    void onEvent(std::string_view type, const nlohmann::json& fields, double now, std::int64_t frame);
    // A result screen showed and the balance is still to be read (the win adds its reward in
    // the same step that shows the screen, so it is read on the frame after).
    bool awaitingCoins() const { return awaitingCoins_; }
    void settle(int coins);

    // Levels with a settled result, in the order they were played.
    const std::vector<LevelResult>& results() const { return results_; }
    // The level in play, if one started and has no result yet.
    const std::optional<LevelResult>& current() const { return current_; }
    double currentStart() const { return startTime_; }

    // The report: every level (one still in play as "unfinished"), then the totals of the run,
    // which took `frames` frames, `simSeconds` simulated and `wallSeconds` on the clock.
    nlohmann::json toJson(double wallSeconds, std::int64_t frames, double simSeconds) const;
    static bool write(const std::filesystem::path& file, const nlohmann::json& report, std::string& problem);

private:
    std::vector<LevelResult> results_;
    std::optional<LevelResult> current_;
    double startTime_ = 0;
    std::int64_t startFrame_ = 0;
    std::optional<double> walkingSince_;  // while the avatar walks
    bool awaitingCoins_ = false;
};

}  // namespace game
