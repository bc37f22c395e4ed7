// HPProgress: the widget's operations are inert; nothing in the game drives the bar through them.
#include "game/enemies/HPProgress.h"

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace game {

void HPProgress::UpdatePosition(platform::Vec3) {}
void HPProgress::UpdateProgress(float) {}
void HPProgress::Show(int) {}
void HPProgress::Show(bool) {}
void HPProgress::Hide() {}
float HPProgress::GetValue(float) const { return 0; }

void HPProgress::describe(platform::Fields<HPProgress>& f) {
    f.field("slider", &HPProgress::slider);
    f.field("background", &HPProgress::background);
    f.field("helmet", &HPProgress::helmet);
}

RIDGELINE_COMPONENT(HPProgress)

}  // namespace game
