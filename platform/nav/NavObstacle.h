// Marks an obstacle for the navigation bake: the colliders of its object (and, with
// "includeChildren", of its descendants) are cut out of the walkable ground, with the agent
// radius kept clear around them. Ground under an obstacle with less than an agent's height of
// headroom is cut out too; a beam well overhead is walked under. Spheres and capsules count as
// the boxes around them.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class NavObstacle : public Component {
public:
    bool includeChildren = true;

    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<NavObstacle>& f);
};

}  // namespace platform
