// PlayerPatrolPath: the nodes the avatar walks through to reach a segment's cover point (the
// last node). Nodes may be tagged "TurnLeft" or "TurnRight".
#pragma once

#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game {

struct PlayerPatrolPath {
    std::vector<platform::Ref<platform::Transform>> path;

    static void describe(platform::Fields<PlayerPatrolPath>& f) { f.field("path", &PlayerPatrolPath::path); }
};

}  // namespace game
