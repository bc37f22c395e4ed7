// The opening animation that uncovers the scene when it loads: two background pieces slide
// apart, then the mask fades out and the overlay hides.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"

namespace platform {
class Sequence;
}

namespace game {

class OpenScene : public platform::Component {
public:
    platform::Ref<platform::Image> maskImg;
    platform::Ref<platform::Transform> bG1;
    platform::Ref<platform::Transform> bG2;
    platform::Ref<platform::Transform> root;
    // The canvas lays elements out by their rects, not their transforms, so a piece that has a
    // rect also slides there: this many reference pixels per world unit of its move.
    float uiUnitPixels = 216;

    static constexpr platform::Vec3 kBg1Move{5, -5, 0};
    static constexpr platform::Vec3 kBg2Move{-5, 5, 0};
    static constexpr float kSlideSeconds = 1;
    static constexpr float kFadeSeconds = 1;

    // Starts the animation and returns at once.
    void OpenSceneAnimation();

    static void describe(platform::Fields<OpenScene>& f);

private:
    // The piece's move by `delta` (world units, linear) as one step of `into`.
    void AppendSlide(platform::Sequence& into, platform::Transform& piece, platform::Vec3 delta) const;
};

}  // namespace game
