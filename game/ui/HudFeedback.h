// Short-lived marks over the HUD: the hit marker at the crosshair when a shot lands on something
// that takes damage, the red edge flash when the avatar is hit, and the level's title card when
// play starts, each on its event. Each shows for its own time and hides again; a new trigger
// restarts its time.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Label.h"

namespace game {

class HudFeedback : public platform::Component {
public:
    platform::Ref<platform::SceneObject> hitMarker;
    platform::Ref<platform::SceneObject> hurtFlash;
    platform::Ref<platform::SceneObject> titleCard;
    platform::Ref<platform::Label> titleText;
    float hitMarkerSeconds = 0.15f;
    float hurtFlashSeconds = 0.3f;
    float titleCardSeconds = 1.5f;
    static constexpr int kHurtVibrationMs = 60;  // the buzz of a hit, short enough for a burst

    void ShowHitMarker();
    void ShowHurtFlash();
    void ShowTitleCard(int level);

    void onCreate() override;
    void onDestroy() override;
    void onUpdate() override;

    static void describe(platform::Fields<HudFeedback>& f);

private:
    void Show(const platform::Ref<platform::SceneObject>& object, float& left, float seconds);
    void Tick(const platform::Ref<platform::SceneObject>& object, float& left, float dt);

    // Seconds until each mark hides; 0 while hidden.
    float hitLeft_ = 0, hurtLeft_ = 0, titleLeft_ = 0;
};

}  // namespace game
