// Kills that come from blasts and kill zones rather than shots: they call the health's kill
// operations directly (no damage is dealt) and note the cause for the trace. And the blast of
// an explosive object or a kill zone as the player sees, hears and feels it.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"

namespace platform {
class Collider;
class Component;
}

namespace game {

class CarHealth;
class EnemyHealth;

// The root object of the hierarchy `o` sits in.
platform::SceneObject& RootObject(platform::SceneObject& o);

// The living soldier's health on the root of the collider's hierarchy, or null.
EnemyHealth* LivingSoldierOf(const platform::Collider& collider);

// ExplosionKill / Kill, with `cause` ("blast", "kill_zone") noted on the enemy first.
void ExplosionKillBy(EnemyHealth& health, const char* cause);
// The enemy a health belongs to, as the trace numbers enemies (0 without one).
int TraceIdOf(EnemyHealth& health);
void KillCarBy(CarHealth& health, const char* cause);

// A blast of `source` at `centre`: every living soldier among `found` killed (cause "blast"),
// then the "explosion" event with the point its effect shows at, if it has one. Cars and the
// player are not touched.
void KillSoldiers(platform::Component& source, platform::Vec3 centre, std::optional<platform::Vec3> effectAt,
                  const std::vector<platform::Collider*>& found);

}  // namespace game
