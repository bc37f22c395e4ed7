// EnemyReloadBar: the ring over a soldier that fills while it reloads, turned with the view along
// the player's path; it hides itself when full.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
}

namespace game {

class EnemyReloadBar : public platform::Component {
public:
    platform::Ref<platform::Image> redCir;  // the ring that fills up

    void Init(float _time);
    float Timer() const { return timer; }
    float TimerMax() const { return timerMax; }

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

    static void describe(platform::Fields<EnemyReloadBar>& f);

private:
    float timerMax = 0;  // duration of the ring, seconds
    float timer = 0;     // elapsed
};

}  // namespace game
