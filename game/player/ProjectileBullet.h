// A player bullet kind that behaves exactly as Projectile; bullet templates may carry either.
#pragma once

#include "game/player/Projectile.h"

namespace game {

class ProjectileBullet : public Projectile {
public:
    static void describe(platform::Fields<ProjectileBullet>& f) { describeProjectile(f); }
};

}  // namespace game
