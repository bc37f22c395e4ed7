// One segment bar of the HUD.
#pragma once

#include "platform/core/Fields.h"
#include "platform/ui/Image.h"

namespace game {

struct SegmentProcess {
    platform::Ref<platform::SceneObject> bulletRoot;  // active only for segments the level has
    platform::Ref<platform::Image> bulletProcessing;  // fill: progress of the segment

    static void describe(platform::Fields<SegmentProcess>& f) {
        f.field("bulletRoot", &SegmentProcess::bulletRoot);
        f.field("bulletProcessing", &SegmentProcess::bulletProcessing);
    }
};

}  // namespace game
