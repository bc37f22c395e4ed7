// Game events for the --trace file: one JSON line per event with the simulated time and frame.
// Without --trace (and without a listener for the type) an event costs one look-up: the fields
// of the lazy form below are not even built.
//
// Events and their fields (the game writes these; each has one writer, and the events of one
// step come in the order they happen):
//   scene      name, level          a scene started a level (the level number played)
//   state      from, to             currentGameState changed
//   wave       segment, wave, what  a wave was "created" or "started" (what)
//   enemy_dead id, enemy, segment, left, how
//                                   an enemy died: its id, its ENEMY_TYPE name, the segment, the
//                                   enemies of that segment not yet killed, and how ("shot", ...)
//   enemy_state id, enemy, from, to, anim, point
//                                   an enemy's ENEMY_STATE changed (seen at the end of the frame):
//                                   its id, type, the states, its animation state then and the
//                                   path of its patrol point (null without one)
//   enemy_hit  id, enemy, damage, health, dead
//                                   an enemy's health took a hit: the health after it
//   enemy_shot id, enemy, projectile, from, target
//                                   an enemy fired a projectile (its template) from a point at one
//   projectile_end kind, why, at    a projectile ended: kind "enemy" or "player"; why "arrived"
//                                   (the end of its flight), "hit" (an enemy bullet touched the
//                                   avatar) or "exploded" (an enemy rocket did); at: where
//   player_hit damage, helmet, shield, health   the pools after a hit on the player
//   shot       weapon, hit, damage, target
//                                   an on-foot shot: hit when it reached something that takes
//                                   damage; the damage it carries; the path of what the ray hit
//                                   (null for a miss). Written before what the hit causes
//   reload_ring path, shown, fill   a reload ring (the avatar's or an enemy's) showed or hid: its
//                                   path and the fill its image had then
//   sound      clip, source, at     a sound played: the clip, the path of its source object (null
//                                   for a free clip), the point it plays at (null when flat)
//   hud        level, coins, enemies, segments, health, helmet, shield, bars
//                                   what the HUD shows, at the end of a frame in which it changed
//   label      path, text           a label shows (its screen came up) or its shown text changed
//   ui         path, shown          a UI object was switched on or off (its own flag)
//   store      key, value           a settings-store write
//   shop       what, offer, gun, coins, slots, button, label, tip   the shop screen after an
//                                   operation (open, select, buy, short, tip_hidden, equip,
//                                   force_equip), as it shows
//   weapon_bar guns, selected, armed the weapon bar's shown guns, the selected item, the gun armed
//   copter     copter, what, soldier, id
//                                   the helicopter (its path): "fly_in", "rope_show", and per rope
//                                   soldier (its place in the drop and its id) "slide", then
//                                   "landed" or "removed" (shot dead on the way), "rope_hide", "fly_out"
//   explosion  object, at, effect, victims
//                                   an explosive object or a kill zone's blast went off: its path,
//                                   the blast's centre, where the effect shows (explosives only),
//                                   the ids of the soldiers it killed. Written after those deaths
//   camera     what, mode, position, rotation, currentCamRotate, heading (+ duration, magnitude)
//                                   what: "mode" (the mode switched), "turn" (the view turned at
//                                   a path turn), "shake_start", "shake_end"
//   screen     which                a screen or panel showed ("start", "hud", "supply", "win", "lose", ...)
//   log        text                 a debug log line
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class Component;
class Engine;
class Image;
class SceneObject;
}  // namespace platform

namespace game {

// Every event type the game writes (those above and the native SDK's, ads', bonuses' and
// analytics' ones the README lists), for --trace-only. A type written to a file but
// missing here costs a "log" line in the trace, once.
inline constexpr std::array<std::string_view, 27> kTraceEventTypes = {
    "scene", "state", "wave",  "enemy_dead", "enemy_state", "enemy_hit", "enemy_shot", "projectile_end",
    "player_hit", "shot", "reload_ring", "sound", "hud", "label", "ui", "store", "shop", "weapon_bar",
    "camera", "screen", "log", "copter", "explosion", "sdk", "ad", "bonus", "analytics"};

// True when the trace file takes this type (it is open and --trace-only lets the type through)
// or a listener hears it.
bool traceWanted(platform::Engine& engine, std::string_view type);

void traceEvent(platform::Engine& engine, std::string_view type, nlohmann::json fields = nlohmann::json::object());

// The lazy form for events that come often: `build` makes the fields only when someone wants them.
template <class Build>
    requires std::is_invocable_r_v<nlohmann::json, Build&>
void traceEvent(platform::Engine& engine, std::string_view type, Build&& build) {
    if (traceWanted(engine, type)) traceEvent(engine, type, build());
}

// Someone in this process who wants the game events of some types as they happen, with or
// without a trace file (the autoplay counts its shots, kills and hits this way). Listeners live
// as long as the engine; whatever they hold should be kept alive by the function itself.
using TraceListener = std::function<void(std::string_view type, const nlohmann::json& fields)>;
void addTraceListener(platform::Engine& engine, std::vector<std::string> types, TraceListener listener);
// A listener of every type: each event's fields are then built (tests use this).
void addTraceListener(platform::Engine& engine, TraceListener listener);

// "reload_ring" for a ring that shows or hides (its own enable and disable hooks call this);
// a ring that goes with its destroyed owner says nothing.
void traceReloadRing(platform::Component& ring, bool shown, const platform::Image* fill);

// An object's path from the scene root ("Canvas/GameMenu/Coins"), as the trace names objects.
std::string tracePath(const platform::SceneObject& object);
nlohmann::json tracePath(const platform::SceneObject* object);

}  // namespace game
