// The HUD's short-lived marks and their timers.
#include "game/ui/HudFeedback.h"

#include "game/trace/EventBus.h"
#include "game/ui/GameMenu.h"
#include "game/ui/SettingsMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Vibration.h"

namespace game {

// Turns three game events into marks that each show for a set time. The handlers from onCreate go
// through Show, which activates a mark's object and loads its countdown; onUpdate passes every
// countdown to Tick, which hides the object when the time runs out. Each mark has its own
// countdown, so they can overlap.
void HudFeedback::ShowHitMarker() { Show(hitMarker, hitLeft_, hitMarkerSeconds); }

// The hurt flash, and the device's buzz where the player wants it.
void HudFeedback::ShowHurtFlash() {
    Show(hurtFlash, hurtLeft_, hurtFlashSeconds);
    // Outside Show, so the buzz comes even when no flash object is set.
    if (VibratesOnHits(engine().store())) platform::vibrateDevice(kHurtVibrationMs);
}

void HudFeedback::ShowTitleCard(int level) {
    if (titleText) GameMenu::ShowLevelTitle(*titleText, level);
    Show(titleCard, titleLeft_, titleCardSeconds);
}

// The time is set, not added: a 0.15 s marker hit again with 0.05 s left gets 0.15 s, not 0.20 s.
void HudFeedback::Show(const platform::Ref<platform::SceneObject>& object, float& left, float seconds) {
    if (!object || seconds <= 0) return;
    object->setActive(true);
    left = seconds;
}

void HudFeedback::Tick(const platform::Ref<platform::SceneObject>& object, float& left, float dt) {
    // Zero or below means hidden, so the object is deactivated once, on the frame that crosses
    // zero.
    if (left <= 0) return;
    left -= dt;
    if (left <= 0 && object) object->setActive(false);
}

void HudFeedback::onCreate() {
    listen<events::ShotLanded>(engine(), this, [this](const events::ShotLanded&) { ShowHitMarker(); });
    listen<events::PlayerHit>(engine(), this, [this](const events::PlayerHit&) { ShowHurtFlash(); });
    listen<events::PlayStarted>(engine(), this, [this](const events::PlayStarted& e) { ShowTitleCard(e.level); });
}

// The listeners capture this, so they must not outlive the component.
void HudFeedback::onDestroy() { engine().service<EventBus>().forget(this); }

void HudFeedback::onUpdate() {
    const float dt = engine().time().dt;
    Tick(hitMarker, hitLeft_, dt);
    Tick(hurtFlash, hurtLeft_, dt);
    Tick(titleCard, titleLeft_, dt);
}

void HudFeedback::describe(platform::Fields<HudFeedback>& f) {
    f.field("hitMarker", &HudFeedback::hitMarker);
    f.field("hurtFlash", &HudFeedback::hurtFlash);
    f.field("titleCard", &HudFeedback::titleCard);
    f.field("titleText", &HudFeedback::titleText);
    f.field("hitMarkerSeconds", &HudFeedback::hitMarkerSeconds);
    f.field("hurtFlashSeconds", &HudFeedback::hurtFlashSeconds);
    f.field("titleCardSeconds", &HudFeedback::titleCardSeconds);
}

RIDGELINE_COMPONENT(HudFeedback)

}  // namespace game
