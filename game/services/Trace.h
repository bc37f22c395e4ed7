// Game events for the --trace file: one JSON line per event with the simulated time and frame.
// Without --trace it does nothing, so the game calls it freely.
//
// Events and their fields (the game writes these):
//   scene      name, level          a scene started a level
//   state      from, to             currentGameState changed
//   wave       segment, wave, what  a wave was "created" or "started" (what)
//   enemy_dead enemy, segment, left an enemy died: its ENEMY_TYPE name, the segment, and the
//                                   enemies of that segment not yet killed
//   player_hit damage, helmet, shield, health   the pools after a hit on the player
//   shot       weapon, hit          an on-foot shot; hit when it reached something that takes damage
//   store      key, value           a settings-store write
//   shop       what, offer, gun, coins, slots, button, label, tip   the shop screen after an
//                                   operation (open, select, buy, short, tip_hidden, equip,
//                                   force_equip), as it shows
//   weapon_bar guns, selected, armed the weapon bar's shown guns, the selected item, the gun armed
//   camera     mode                 the camera mode switched (CAMERA_STATE name)
//   screen     which                a screen or panel showed ("start", "hud", "supply", "win", "lose", ...)
//   log        text                 a debug log line
#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace game {

void traceEvent(platform::Engine& engine, std::string_view type, nlohmann::json fields = nlohmann::json::object());

// Someone in this process who wants every game event as it happens, with or without a trace
// file (the autoplay counts its shots, kills and hits this way). Listeners live as long as the
// engine; whatever they hold should be kept alive by the function itself.
using TraceListener = std::function<void(std::string_view type, const nlohmann::json& fields)>;
void addTraceListener(platform::Engine& engine, TraceListener listener);

}  // namespace game
