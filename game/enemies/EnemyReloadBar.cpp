// EnemyReloadBar: fills the ring over the reload time, then hides.
#include "game/enemies/EnemyReloadBar.h"

#include "game/enemies/ViewYaw.h"
#include "game/trace/EventBus.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"

namespace game {

void EnemyReloadBar::Init(float _time) {
    timer = 0;
    timerMax = _time;
    if (redCir) redCir->setFillAmount(0);
}

void EnemyReloadBar::onEnable() { raiseReloadRing(*this, true, redCir.get()); }

void EnemyReloadBar::onDisable() { raiseReloadRing(*this, false, redCir.get()); }

void EnemyReloadBar::onUpdate() {
    FaceViewYaw(transform());
    timer += engine().time().dt;
    // A zero-length reload shows full at once rather than dividing by zero.
    if (redCir) redCir->setFillAmount(timerMax > 0 ? timer / timerMax : 1.0f);
    if (timer >= timerMax) {
        timer = 0;
        object().setActive(false);
    }
}

void EnemyReloadBar::describe(platform::Fields<EnemyReloadBar>& f) { f.field("redCir", &EnemyReloadBar::redCir); }

RIDGELINE_COMPONENT(EnemyReloadBar)

}  // namespace game
