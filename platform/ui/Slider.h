// Slider: a value in 0..1 shown by a fill image (give that image a horizontal fill). Display
// only: the game writes the value, the player does not drag it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace platform {

class Slider : public Component {
public:
    Ref<Image> fill;  // its fill amount follows the value

    // Always within 0..1, however it was set (files included).
    float value() const;
    void setValue(float v);

    void onCreate() override;

    static void describe(Fields<Slider>& f) {
        f.field("fill", &Slider::fill);
        f.field("value", &Slider::value_);
    }

private:
    void showValue() const;
    float value_ = 0;
};

}  // namespace platform
