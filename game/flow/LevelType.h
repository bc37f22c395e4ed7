// Whether a level is walked on foot from cover to cover or played from the jeep's gun.
#pragma once

#include "platform/core/Fields.h"

namespace game {

enum class levelType { PLAYER_RUN = 0, PLAYER_CAR = 1 };
RIDGELINE_ENUM(levelType, {{"PLAYER_RUN", levelType::PLAYER_RUN}, {"PLAYER_CAR", levelType::PLAYER_CAR}})

}  // namespace game
