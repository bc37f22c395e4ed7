// HPProgress: the health-bar widget (a slider, its background and the helmet image) that a bar
// object over an enemy carries. The bar is shown, filled and turned by the owner's health
// component; the widget's own operations are kept for the bar's layout and change nothing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace platform {
class Image;
class Slider;
}  // namespace platform

namespace game {

class HPProgress : public platform::Component {
public:
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::Image> background;
    platform::Ref<platform::Image> helmet;

    void UpdatePosition(platform::Vec3 position);
    void UpdateProgress(float progress);
    void Show(int kind);
    void Show(bool isPlayer);
    void Hide();
    float GetValue(float value) const;

    static void describe(platform::Fields<HPProgress>& f);
};

}  // namespace game
