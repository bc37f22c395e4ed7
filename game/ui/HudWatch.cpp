// What the HUD shows, read from its widgets after the frame's late updates.
#include "game/ui/HudWatch.h"

#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealthBar.h"
#include "game/trace/EventBus.h"
#include "game/ui/GameMenu.h"
#include "game/ui/UIManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace game {

namespace {

bool shown(const platform::SceneObject* o) { return o && o->activeInHierarchy(); }

std::optional<std::string> textOf(const platform::Ref<platform::Label>& label) {
    if (!label) return std::nullopt;
    return label->text;
}

// A fill, or none while its image is out of view.
std::optional<float> fillOf(const platform::Image* image) {
    if (!shown(image ? &image->object() : nullptr)) return std::nullopt;
    return image->fillAmount();
}


}  // namespace

void HudWatch::onPhase(platform::FramePhase phase, platform::Engine& engine) {
    if (phase == platform::FramePhase::SceneLoaded) {
        shown_.reset();  // a new scene: the HUD is new again
        return;
    }
    if (phase != platform::FramePhase::Physics) return;  // after the frame's late updates
    const GameManager* gm = GameManager::instance;
    const GameMenu* menu = gm && gm->uiManager ? gm->uiManager->gameMenu.get() : nullptr;
    if (!menu) return;
    const PlayerHealthBar* bar = gm->player ? gm->player->shieldBar.get() : nullptr;
    events::Hud hud;
    hud.level = textOf(menu->levelText);
    hud.coins = textOf(menu->coinText);
    hud.enemies = textOf(menu->enemiesTotalText);
    for (const SegmentProcess& s : menu->segmentList)
        if (shown(s.bulletRoot.get())) hud.segments.push_back(fillOf(s.bulletProcessing.get()));
    if (menu->playHPFill) hud.health = menu->playHPFill->value();
    if (bar) hud.helmet = fillOf(bar->greenBar.get());
    if (bar) hud.shield = fillOf(bar->redBar.get());
    hud.hudShown = shown(&menu->object());
    hud.helmetAndShieldShown = shown(bar ? &bar->object() : nullptr);
    if (shown_ == hud) return;
    raise(engine, hud);
    shown_ = std::move(hud);
}

}  // namespace game
