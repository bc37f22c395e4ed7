// The game's events, each declared once: a rule raises one where it happens; the trace writes
// it as one line (the type in kType; the README lists each line's fields) and the listeners of
// its kind hear it after that. Fields are plain values and the objects they name; a listener
// reads what else it needs from those.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace game::events {

// A scene started a level.
struct LevelLoaded {
    static constexpr std::string_view kType = "scene";
    std::string_view scene{};
    int level = 0;
};

// The game state changed; `from` is empty for the first state a scene sets.
struct StateChanged {
    static constexpr std::string_view kType = "state";
    std::optional<std::string_view> from{};
    std::string_view to{};
};

// The player tapped to play: the level's fight starts.
struct PlayStarted {
    static constexpr std::string_view kType = {};
    int level = 0;
};

// A wave was "created" or "started".
struct Wave {
    static constexpr std::string_view kType = "wave";
    int segment = 0;
    int wave = 0;
    std::string_view what{};
};

struct EnemyDead {
    static constexpr std::string_view kType = "enemy_dead";
    int id = 0;
    std::string_view enemy{};
    int segment = 0;
    int left = 0;  // the enemies of the segment not yet killed
    std::string_view how{};
};

// An enemy's state as seen at the end of a frame in which it changed.
struct EnemyState {
    static constexpr std::string_view kType = "enemy_state";
    int id = 0;
    std::string_view enemy{};
    std::string_view from{};
    std::string_view to{};
    std::string_view anim{};
    const platform::SceneObject* point = nullptr;  // its patrol point
};

// An enemy's health took a hit; `id` is empty for a health without an enemy.
struct EnemyHit {
    static constexpr std::string_view kType = "enemy_hit";
    std::optional<int> id{};
    std::string_view enemy{};
    float damage = 0;
    float health = 0;  // after the hit
};

struct EnemyShot {
    static constexpr std::string_view kType = "enemy_shot";
    std::optional<int> id{};
    std::string_view enemy{};
    std::string_view projectile{};
    platform::Vec3 from{};
    platform::Vec3 target{};
};

struct ProjectileEnd {
    static constexpr std::string_view kType = "projectile_end";
    std::string_view kind{};  // "enemy" or "player"
    std::string_view why{};   // "arrived", "hit" or "exploded"
    platform::Vec3 at{};
};

// The avatar took a hit: its pools after it.
struct PlayerHit {
    static constexpr std::string_view kType = "player_hit";
    float damage = 0;
    float helmet = 0;
    float shield = 0;
    float health = 0;
    std::optional<platform::Vec3> from{};  // where it came from (the enemy's muzzle)
};

// An enemy rocket left its launcher and lands in `seconds`.
struct RocketFired {
    static constexpr std::string_view kType = {};
    float seconds = 0;
};

// A shot of the avatar's gun (or, without `gun`, of the jeep's), raised before its hit is delivered.
struct Shot {
    static constexpr std::string_view kType = "shot";
    std::optional<int> gun{};
    bool hit = false;  // it will reach something that takes damage
    float damage = 0;
    const platform::SceneObject* target = nullptr;
};

// The shot's hit reached something that took it.
struct ShotLanded {
    static constexpr std::string_view kType = {};
};

// A reload ring showed or hid, with the fill its image had then.
struct ReloadRing {
    static constexpr std::string_view kType = "reload_ring";
    const platform::SceneObject* ring = nullptr;
    bool shown = false;
    float fill = 0;
};

// What the HUD shows; raised at the end of a frame in which it changed. Empty: out of view.
struct Hud {
    static constexpr std::string_view kType = "hud";
    std::optional<std::string> level{}, coins{}, enemies{};
    std::vector<std::optional<float>> segments{};
    std::optional<float> health{}, helmet{}, shield{};
    bool hudShown = false;
    bool helmetAndShieldShown = false;
    bool operator==(const Hud&) const = default;
};

// The shop screen after an operation, as it shows.
struct Shop {
    static constexpr std::string_view kType = "shop";
    std::string_view what{};
    int offer = 0;
    int gun = -1;
    std::string_view coins{}, slots{};
    bool buying = false;
    std::string_view label{};
    std::string_view mark{};  // the selected offer's own mark
    bool tip = false;
};

struct WeaponBar {
    static constexpr std::string_view kType = "weapon_bar";
    std::vector<int> guns{};
    int selected = 0;
    int armed = -1;
};

// A step of a helicopter's drop; `soldier` and `id` only for one rope soldier's steps.
struct Copter {
    static constexpr std::string_view kType = "copter";
    const platform::SceneObject* copter = nullptr;
    std::string_view what{};
    std::optional<int> soldier{};
    std::optional<int> id{};
};

// An explosive object or a kill zone's blast went off; raised after the deaths it caused.
struct Explosion {
    static constexpr std::string_view kType = "explosion";
    const platform::SceneObject* object = nullptr;
    platform::Vec3 at{};      // the blast's centre
    std::optional<platform::Vec3> effect{};  // where its effect shows (an explosive's last hit point)
    std::vector<int> victims{};
};

// Where the game camera stands, as camera events show it.
struct CameraView {
    platform::Vec3 position{};
    platform::Vec3 rotation{};  // Euler degrees
    float currentCamRotate = 0;
    std::string_view heading{};
};

// The camera's mode switched ("mode"), the view turned at a path turn ("turn"), or a shake began
// ("shake_start") or ended ("shake_end").
struct Camera {
    static constexpr std::string_view kType = "camera";
    std::string_view what{};
    std::optional<std::string_view> mode{};
    std::optional<CameraView> view{};
    std::optional<float> duration{}, magnitude{};
};

// Which screen or panel shows, when that changed.
struct Screen {
    static constexpr std::string_view kType = "screen";
    std::string_view which{};
};

// A rewarded bonus was asked for ("request"), asked for again while its request waits
// ("refused"), given ("granted"; the x5's with its coins), or its coins could not be saved
// ("unsaved": nothing was added).
struct Bonus {
    static constexpr std::string_view kType = "bonus";
    std::string_view which{};
    std::string_view what{};
    std::optional<int> coins{};
    std::optional<std::string_view> state{};  // "refused": the native side's answer
};

// The ads: a network's load or show step of a unit, a reward, or a video request.
struct Ad {
    static constexpr std::string_view kType = "ad";
    std::string_view network{};
    std::string_view what{};
    std::optional<std::string_view> unit{};
    std::optional<std::string_view> type{};
};

// The native SDK: a "request", its "answer", or the store "channel".
struct Sdk {
    static constexpr std::string_view kType = "sdk";
    std::string_view what{};
    std::string_view method{};
    std::optional<int> request{};
    std::optional<int> code{};
    std::optional<std::string_view> state{};
    std::optional<std::string_view> thread{};
    std::optional<bool> delivered{};
    std::optional<std::string_view> deliveredOn{};
    std::optional<int> value{};
};

// The analytics dependency check: "check", then "checked" with its status and steps.
struct Analytics {
    static constexpr std::string_view kType = "analytics";
    std::string_view what{};
    std::optional<std::string_view> status{};
    std::optional<int> steps{};
};

}  // namespace game::events
