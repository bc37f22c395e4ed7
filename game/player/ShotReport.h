// One shot's report and delivery, shared by the on-foot gun and the jeep gun: the "shot" trace
// event comes first (so that the hits, deaths and sounds it causes follow it), then the hit's
// "HitCallback" goes up the hit object's parents.
#pragma once

#include <optional>

#include "game/enemies/DamageInfo.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"

namespace platform {
class Engine;
}

namespace game {

// Below this length a shot's direction counts as none.
inline constexpr float kMinShotDirection = 1e-5f;

// The unit vector from `from` towards `to`, or zero when they (nearly) meet.
platform::Vec3 ShotDirection(platform::Vec3 from, platform::Vec3 to);

// `gun` is the avatar's gun, none for the jeep's; `hit` is null for a shot that reached nothing
// (or only the shooter). Returns how many receivers took the hit.
int ReportShotThenHit(platform::Engine& engine, std::optional<int> gun, float damage, const DamageInfo* hit);

}  // namespace game
