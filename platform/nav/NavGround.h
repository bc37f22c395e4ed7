// Marks walkable ground for the navigation bake. For level authors: put a NavGround on the
// object whose box colliders (its own and, with "includeChildren", its descendants') are the
// floors, ramps and platforms agents walk on; the flat enough tops become walkable. Put a
// NavObstacle on things agents must go around. Triggers, colliders under a NavObstacle and
// colliders of objects with a NavAgent are never ground.
//
// Adding, enabling, disabling or removing a marker asks for a new bake at the next frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class NavGround : public Component {
public:
    bool includeChildren = true;

    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<NavGround>& f);
};

}  // namespace platform
