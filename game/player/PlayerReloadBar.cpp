// The reload ring's fill.
#include "game/player/PlayerReloadBar.h"

#include "game/trace/EventBus.h"

namespace game {

// The value is passed on as it comes; on the step that fires, ShotDecay can send slightly more
// than 1.
void PlayerReloadBar::UpdateCirBar(float _value) {
    if (cirBar) cirBar->setFillAmount(_value);
}

// The image pointer may be null, because cirBar is not a required field.
void PlayerReloadBar::onEnable() { raiseReloadRing(*this, true, cirBar.get()); }

void PlayerReloadBar::onDisable() { raiseReloadRing(*this, false, cirBar.get()); }

void PlayerReloadBar::describe(platform::Fields<PlayerReloadBar>& f) {
    f.field("cirBar", &PlayerReloadBar::cirBar);
}

RIDGELINE_COMPONENT(PlayerReloadBar)

}  // namespace game
