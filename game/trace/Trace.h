// The --trace file's game side: the event types it knows, the listeners of its lines, and the
// path by which it names objects. The game raises events (EventBus.h); only this layer writes.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace game {

// Every line type of the trace (the game's events and the store's, log's, sound's and screen's
// lines the README lists), for --trace-only.
inline constexpr std::array<std::string_view, 28> kTraceEventTypes = {
    "scene", "state", "wave",  "enemy_dead", "enemy_state", "enemy_hit", "enemy_shot", "projectile_end",
    "player_hit", "shot", "reload_ring", "sound", "hud", "label", "ui", "store", "store_failed", "shop", "weapon_bar",
    "camera", "screen", "log", "copter", "explosion", "sdk", "ad", "bonus", "analytics"};

constexpr bool isTraceEventType(std::string_view type) {
    return std::find(kTraceEventTypes.begin(), kTraceEventTypes.end(), type) != kTraceEventTypes.end();
}

// True when the trace file takes this type (it is open and --trace-only lets the type through)
// or a listener hears it.
bool traceWanted(platform::Engine& engine, std::string_view type);

// Writes one line to the trace file and its listeners; `build` makes the fields only when
// someone wants them.
void traceLine(platform::Engine& engine, std::string_view type, const std::function<nlohmann::json()>& build);

// Someone in this process who wants the trace lines of some types as they happen, with or
// without a trace file (the autoplay counts its shots, kills and hits this way). Listeners live
// as long as the engine; whatever they hold should be kept alive by the function itself.
using TraceListener = std::function<void(std::string_view type, const nlohmann::json& fields)>;
void addTraceListener(platform::Engine& engine, std::vector<std::string> types, TraceListener listener);
// A listener of every type: each line's fields are then built (tests use this).
void addTraceListener(platform::Engine& engine, TraceListener listener);

// An object's path from the scene root ("Canvas/GameMenu/Coins"), as the trace names objects.
std::string tracePath(const platform::SceneObject& object);
nlohmann::json tracePath(const platform::SceneObject* object);

}  // namespace game
