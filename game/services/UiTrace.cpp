// What the screen shows, as trace events at the end of the frame.
#include "game/services/UiTrace.h"

#include <vector>

#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealthBar.h"
#include "game/services/Trace.h"
#include "game/ui/GameMenu.h"
#include "game/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"

namespace game {

namespace {

// Compares the screen with what was last reported and writes trace events for the differences.
// onPhase drives it: a scene load clears the remembered state, and each Physics phase runs the
// checks somebody wants. TraceHud builds one snapshot of the whole HUD and compares it with the
// previous one, while TraceUiObjects walks the scene and keeps the last flag and text under each
// object's path. A missing or hidden element becomes null in the snapshot.
nlohmann::json textOf(const platform::Ref<platform::Label>& label) {
    return label ? nlohmann::json(label->text) : nlohmann::json(nullptr);
}

// Null counts as not shown, and a hidden ancestor hides the object even when its own flag is on.
bool shown(const platform::SceneObject* o) { return o && o->activeInHierarchy(); }

// A fill, or null while its image is out of view.
nlohmann::json fillOf(const platform::Image* image) {
    return shown(image ? &image->object() : nullptr) ? nlohmann::json(image->fillAmount()) : nlohmann::json(nullptr);
}

}  // namespace

void UiTrace::onPhase(platform::FramePhase phase, platform::Engine& engine) {
    if (phase == platform::FramePhase::SceneLoaded) {
        // A new scene: everything in view is new again.
        hud_ = nullptr;
        uiActive_.clear();
        shown_.clear();
        return;
    }
    if (phase != platform::FramePhase::Physics) return;  // after the frame's late updates
    if (traceWanted(engine, "hud")) TraceHud(engine);
    const bool ui = traceWanted(engine, "ui");
    const bool labels = traceWanted(engine, "label");
    // One walk over the scene serves both events, so it runs when either is wanted.
    if (ui || labels) TraceUiObjects(engine, ui, labels);
}

void UiTrace::TraceHud(platform::Engine& engine) {
    const GameManager* gm = GameManager::instance;
    const GameMenu* menu = gm && gm->uiManager ? gm->uiManager->gameMenu.get() : nullptr;
    if (!menu) return;
    nlohmann::json segments = nlohmann::json::array();
    // Bars with a hidden root are left out instead of written as null, so the array's length is
    // the number of bars in view.
    for (const SegmentProcess& s : menu->segmentList)
        if (shown(s.bulletRoot.get())) segments.push_back(fillOf(s.bulletProcessing.get()));
    const PlayerHealthBar* bar = gm->player ? gm->player->shieldBar.get() : nullptr;
    nlohmann::json hud = {
        {"level", textOf(menu->levelText)},
        {"coins", textOf(menu->coinText)},
        {"enemies", textOf(menu->enemiesTotalText)},
        {"segments", segments},
        {"health", menu->playHPFill ? nlohmann::json(menu->playHPFill->value()) : nlohmann::json(nullptr)},
        {"helmet", bar ? fillOf(bar->greenBar.get()) : nlohmann::json(nullptr)},
        {"shield", bar ? fillOf(bar->redBar.get()) : nlohmann::json(nullptr)},
        {"bars", {{"hud", shown(&menu->object())}, {"helmet_and_shield", shown(bar ? &bar->object() : nullptr)}}},
    };
    // The comparison covers the whole snapshot, so one changed field writes all of them again.
    // After a scene load hud_ is null, which no snapshot equals, so the first one is written.
    if (hud == hud_) return;
    hud_ = hud;
    traceEvent(engine, "hud", std::move(hud));
}

void UiTrace::TraceUiObjects(platform::Engine& engine, bool ui, bool labels) {
    for (platform::SceneObject* o : engine.scene().objects()) {
        if (o->destroyed() || !o->getComponent<platform::UiRect>()) continue;
        const std::string path = tracePath(*o);
        if (ui) {
            // The first sight of a path only records its flag; an event needs a later change.
            const auto [it, first] = uiActive_.try_emplace(path, o->activeSelf());
            if (!first && it->second != o->activeSelf()) {
                it->second = o->activeSelf();
                traceEvent(engine, "ui", {{"path", path}, {"shown", o->activeSelf()}});
            }
        }
        if (!labels) continue;
        const platform::Label* label = o->getComponent<platform::Label>();
        if (!label) continue;
        if (!o->activeInHierarchy()) {
            // Forgetting the text makes a returning label count as new: one that shows "5", hides
            // and comes back with "5" is written twice.
            shown_.erase(path);
            continue;
        }
        const auto it = shown_.find(path);
        if (it != shown_.end() && it->second == label->text) continue;
        shown_[path] = label->text;
        traceEvent(engine, "label", {{"path", path}, {"text", label->text}});
    }
}

}  // namespace game
