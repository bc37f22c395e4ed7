// Kills that come from blasts and kill zones rather than shots: they call the health's kill
// operations directly (no damage is dealt) and note the cause for the trace.
#pragma once

#include "platform/core/SceneObject.h"

namespace platform {
class Collider;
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

}  // namespace game
