// The reload ring's fill.
#include "game/player/PlayerReloadBar.h"

namespace game {

void PlayerReloadBar::UpdateCirBar(float _value) {
    if (cirBar) cirBar->setFillAmount(_value);
}

void PlayerReloadBar::describe(platform::Fields<PlayerReloadBar>& f) {
    f.field("cirBar", &PlayerReloadBar::cirBar);
}

RIDGELINE_COMPONENT(PlayerReloadBar)

}  // namespace game
