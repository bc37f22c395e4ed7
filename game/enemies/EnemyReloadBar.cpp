// EnemyReloadBar: fills the ring over the reload time, then hides.
#include "game/enemies/EnemyReloadBar.h"

#include "game/enemies/ViewYaw.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"

namespace game {

void EnemyReloadBar::Init(float _time) {
    timer = 0;
    timerMax = _time;
}

void EnemyReloadBar::onUpdate() {
    FaceViewYaw(transform());
    timer += engine().time().dt;
    if (redCir) redCir->setFillAmount(timer / timerMax);
    if (timer >= timerMax) {
        timer = 0;
        object().setActive(false);
    }
}

void EnemyReloadBar::describe(platform::Fields<EnemyReloadBar>& f) { f.field("redCir", &EnemyReloadBar::redCir); }

RIDGELINE_COMPONENT(EnemyReloadBar)

}  // namespace game
