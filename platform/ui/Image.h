// Image: a sprite or a plain coloured rect, tinted by `color`, optionally filled only in part
// (health bars, progress bars, reload rings). The renderer draws it; this holds what to draw.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Color.h"

namespace platform {

enum class FillMethod { None, Horizontal, Vertical, Radial };
RIDGELINE_ENUM(FillMethod, {{"None", FillMethod::None},
                            {"Horizontal", FillMethod::Horizontal},
                            {"Vertical", FillMethod::Vertical},
                            {"Radial", FillMethod::Radial}})

// Where the filled part starts: Left/Right for horizontal fills, Top/Bottom for vertical ones,
// and the edge whose middle the sweep starts from for radial fills.
enum class FillOrigin { Left, Right, Top, Bottom };
RIDGELINE_ENUM(FillOrigin, {{"Left", FillOrigin::Left},
                            {"Right", FillOrigin::Right},
                            {"Top", FillOrigin::Top},
                            {"Bottom", FillOrigin::Bottom}})

class Image : public Component {
public:
    std::string sprite;  // resource path under assets/ without ".png" ("sprites/coin"); empty: plain colour
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;  // radial fills only
    bool raycastTarget = true;  // takes part in pointer ray casts

    // Always within 0..1, however it was set (files included).
    float fillAmount() const;
    void setFillAmount(float amount);

    static void describe(Fields<Image>& f) {
        f.field("sprite", &Image::sprite);
        f.field("color", &Image::color);
        f.field("fillMethod", &Image::fillMethod);
        f.field("fillOrigin", &Image::fillOrigin);
        f.field("fillClockwise", &Image::fillClockwise);
        f.field("fillAmount", &Image::fillAmount_);
        f.field("raycastTarget", &Image::raycastTarget);
    }

private:
    float fillAmount_ = 1;
};

}  // namespace platform
