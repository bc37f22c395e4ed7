// The rope's segments shown in a column, or hidden.
#include "game/enemies/Rope.h"

#include "platform/core/SceneObject.h"

namespace game {

// Shows the segments and places them in a vertical column measured from the object's position at
// the time of the call, or hides them all.
void Rope::StartGen() {
    for (const auto& t : ts)
        if (t) t->object().setActive(true);
    const platform::Vec3 top = transform().position();
    // Segment 0 sits at the top itself and segment 2 hangs 1.5 below it; an empty entry leaves a
    // gap.
    for (std::size_t i = 0; i < ts.size(); ++i)
        if (ts[i]) ts[i]->setPosition(top - platform::Vec3{0, kSegmentLength * static_cast<float>(i), 0});
}

void Rope::Hide() {
    for (const auto& t : ts)
        if (t) t->object().setActive(false);
}

void Rope::describe(platform::Fields<Rope>& f) {
    f.field("ts", &Rope::ts);
    f.op("StartGen", &Rope::StartGen);
    f.op("Hide", &Rope::Hide);
}

RIDGELINE_COMPONENT(Rope)

}  // namespace game
