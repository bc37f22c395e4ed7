// The game state of one play of a level, read by every part each frame.
#pragma once

#include "platform/core/Fields.h"

namespace game {

enum class GAME_STATE { READY = 0, SUPPLY = 1, PLAYER_MOVING = 2, COVER = 3, SHOOTING = 4, WIN = 5, DEAD = 6 };
RIDGELINE_ENUM(GAME_STATE, {{"READY", GAME_STATE::READY},
                            {"SUPPLY", GAME_STATE::SUPPLY},
                            {"PLAYER_MOVING", GAME_STATE::PLAYER_MOVING},
                            {"COVER", GAME_STATE::COVER},
                            {"SHOOTING", GAME_STATE::SHOOTING},
                            {"WIN", GAME_STATE::WIN},
                            {"DEAD", GAME_STATE::DEAD}})

}  // namespace game
