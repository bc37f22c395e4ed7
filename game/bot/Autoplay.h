// Autoplay: the bot that plays the game through the scripted pointer only, as a person would.
// It is the input backend: each frame it looks at the screen (which control shows, where the
// live enemies appear in the main camera's picture), its BotBrain decides, and the finger's
// press, drag or release goes into a ScriptedInput that the game reads like any pointer.
// It never calls the game's logic; what it counts for the report comes from the game's events.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/bot/BotBrain.h"
#include "game/bot/PlayReport.h"
#include "game/bot/TargetFinder.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
class Engine;
class SceneObject;
}  // namespace platform

namespace game {

class Autoplay : public platform::InputBackend {
public:
    explicit Autoplay(platform::Engine& engine, BotSettings settings = {});

    platform::PointerSample sample(double now) override;

    const PlayReport& report() const { return *report_; }
    // Levels with a result (won or lost) so far.
    int results() const { return static_cast<int>(report_->results().size()); }
    const BotBrain& brain() const { return brain_; }
    // The enemy the bot is aiming at, if any.
    platform::Ref<EnemyBase> target() const { return target_; }

    // What the bot sees at this moment (the senses of its next decision).
    BotSenses look(double now);

private:
    struct Watched {
        platform::Ref<platform::SceneObject> object;
        double lookedAt = -1e9;  // when the path was last searched without a result
    };
    BotControl visibleControl(platform::Vec2& centre);
    // The UI object at a path below the canvas root, remembered once found.
    platform::SceneObject* watch(const std::string& path, double now);
    // The centre of a button a finger can reach: active, interactable, nothing on top of it.
    std::optional<platform::Vec2> reachable(platform::SceneObject* o) const;
    // The number a label at `path` starts with, or `otherwise`.
    int readNumber(const std::string& path, double now, int otherwise);
    std::optional<ShopSight> lookAtShop(double now);
    // The sprite of the gun picture under a UI object at `path`, or empty.
    std::string iconOf(const std::string& iconPath, double now);
    std::vector<BarItem> lookAtWeaponBar(double now);
    std::optional<Sighting> chooseTarget(double now);
    std::optional<Sighting> chooseBlast(const platform::Camera& camera, double now);
    // True when aiming at the current target makes no headway or lands no hit.
    bool givesUp(const Sighting& s, double now);
    platform::Vec2 freeSpot() const;
    platform::Vec2 turnPerPixel() const;
    void act(const BotMove& move, double now);
    // The lose screen's continue: offered once per level start, then waited for.
    bool continueOffered() const;
    bool awaitingContinue() const;

    platform::Engine& engine_;
    platform::ScriptedInput pointer_;
    BotBrain brain_;
    std::shared_ptr<PlayReport> report_;
    bool releasePending_ = false;  // a tap's release is due this frame

    std::unordered_map<std::string, Watched> watched_;
    platform::Handle scene_;       // the flow controller of the level start seen last
    int sceneCount_ = 0;
    platform::Ref<EnemyBase> target_;
    const void* aimedAt_ = nullptr;  // what the last target id was given to (compared only)
    int targetSerial_ = 0;           // the last target id handed to the brain
    platform::Ref<platform::SceneObject> blast_;  // the explosive aimed at, if any
    double blastSince_ = 0;
    std::vector<platform::Ref<platform::SceneObject>> spentBlasts_;  // aimed at too long in vain
    float bestError_ = 0;          // the smallest turn left to the target so far
    double bestAt_ = 0;            // when the turn last shrank
    int hitsAtTarget_ = 0;         // hits counted when the crosshair settled on the target
    double settledAt_ = -1;        // when it settled, or -1
    std::vector<std::pair<platform::Ref<EnemyBase>, double>> ignored_;  // out of reach until
    BotControl lastControl_ = BotControl::None;  // what the last decision saw
    int continuedScene_ = -1;      // the level start whose continue was tapped
    bool continuing_ = false;      // its answer is still awaited
    std::chrono::steady_clock::time_point continueAt_;  // when it was tapped
};

}  // namespace game
