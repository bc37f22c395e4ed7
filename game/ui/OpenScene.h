// The opening animation that uncovers the scene when it loads: two background pieces slide
// apart, then the mask fades out and the overlay hides.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"

namespace game {

class OpenScene : public platform::Component {
public:
    platform::Ref<platform::Image> maskImg;
    platform::Ref<platform::Transform> bG1;
    platform::Ref<platform::Transform> bG2;
    platform::Ref<platform::Transform> root;

    // Starts the animation and returns at once.
    void OpenSceneAnimation();

    static void describe(platform::Fields<OpenScene>& f);
};

}  // namespace game
