// Screen switching between the HUD, the result screens and their mask.
#include "game/ui/UIManager.h"

#include "game/flow/GameManager.h"
#include "game/services/Trace.h"
#include "game/ui/GameLose.h"
#include "game/ui/GameMenu.h"
#include "game/ui/GameWin.h"

namespace game {

namespace {

template <class T>
void SetShown(const platform::Ref<T>& target, bool show) {
    if (!target) return;
    if constexpr (std::is_same_v<T, platform::SceneObject>)
        target->setActive(show);
    else
        target->object().setActive(show);
}

}  // namespace

void UIManager::ShowStartMenu(bool status) {
    SetShown(startMenu, status);
    if (status) traceEvent(engine(), "screen", {{"which", "start"}});
}

void UIManager::ShowShopMenu(bool show) {
    SetShown(shopMenu, show);
    if (show) traceEvent(engine(), "screen", {{"which", "shop"}});
}

void UIManager::ShowWin() {
    SetShown(maskPanel, true);
    SetShown(gameMenu, false);
    SetShown(gameWin, true);
    traceEvent(engine(), "screen", {{"which", "win"}});
}

void UIManager::ShowLose() {
    SetShown(maskPanel, true);
    SetShown(gameMenu, false);
    SetShown(gameLose, true);
    traceEvent(engine(), "screen", {{"which", "lose"}});
}

void UIManager::HideLose() {
    SetShown(maskPanel, false);
    SetShown(gameMenu, true);
    SetShown(gameLose, false);
    traceEvent(engine(), "screen", {{"which", "hud"}});
}

void UIManager::NextLevel() {
    SetShown(maskPanel, false);
    SetShown(gameMenu, true);
    SetShown(gameWin, false);
    GameManager::instance->NextLevel();
}

void UIManager::Replay() {
    HideLose();
    GameManager::instance->NextLevel();
}

void UIManager::describe(platform::Fields<UIManager>& f) {
    f.field("gameMenu", &UIManager::gameMenu);
    f.field("gameWin", &UIManager::gameWin);
    f.field("gameLose", &UIManager::gameLose);
    f.field("maskPanel", &UIManager::maskPanel);
    f.field("startMenu", &UIManager::startMenu);
    f.field("shopMenu", &UIManager::shopMenu);
    f.op("NextLevel", &UIManager::NextLevel);
    f.op("Replay", &UIManager::Replay);
    f.op("OpenShopMenu", &UIManager::OpenShopMenu);
    f.op("CloseShopMenu", &UIManager::CloseShopMenu);
}

RIDGELINE_COMPONENT(UIManager)

}  // namespace game
