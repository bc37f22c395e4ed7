// Rope: the helicopter's rope, a column of segments that shows hanging straight down from the
// rope's object and hides again.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace game {

class Rope : public platform::Component {
public:
    // Segment i hangs this far times i below the rope's object.
    static constexpr float kSegmentLength = 0.75f;

    std::vector<platform::Ref<platform::Transform>> ts;  // the segments, top first

    void StartGen();
    void Hide();

    static void describe(platform::Fields<Rope>& f);
};

}  // namespace game
