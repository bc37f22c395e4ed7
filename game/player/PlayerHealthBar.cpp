// The helmet-and-shield bar's fills.
#include "game/player/PlayerHealthBar.h"

namespace game {

// Passes each caller-supplied value unchanged to the fill of its own image, leaves out a bar with
// no image bound, and keeps no copy of either value.
void PlayerHealthBar::UpdateHat(float _value) {
    if (greenBar) greenBar->setFillAmount(_value);
}

void PlayerHealthBar::UpdateShied(float _value) {
    if (redBar) redBar->setFillAmount(_value);
}

void PlayerHealthBar::describe(platform::Fields<PlayerHealthBar>& f) {
    f.field("greenBar", &PlayerHealthBar::greenBar);
    f.field("redBar", &PlayerHealthBar::redBar);
    f.field("hatIcon", &PlayerHealthBar::hatIcon);
}

RIDGELINE_COMPONENT(PlayerHealthBar)

}  // namespace game
