// The heading of the avatar's path; the view is turned by currentCamRotate about the up axis.
#pragma once

#include "platform/core/Fields.h"

namespace game {

enum class CAM_DIRECTION { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };
RIDGELINE_ENUM(CAM_DIRECTION, {{"UP", CAM_DIRECTION::UP},
                               {"DOWN", CAM_DIRECTION::DOWN},
                               {"LEFT", CAM_DIRECTION::LEFT},
                               {"RIGHT", CAM_DIRECTION::RIGHT}})

}  // namespace game
