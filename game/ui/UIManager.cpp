// Screen switching between the HUD, the result screens and their mask.
#include "game/ui/UIManager.h"

#include <type_traits>

#include "game/flow/GameManager.h"
#include "game/flow/SaveKeys.h"
#include "game/trace/EventBus.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/GameLose.h"
#include "game/ui/GameMenu.h"
#include "game/ui/GameWin.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/ShopMenu.h"
#include "game/ui/TextKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Texts.h"

namespace game {

namespace {

// Switches the game's screens by activating and deactivating their scene objects, and reports
// which one the player sees. No current screen is stored as state: ShownScreen works it out from
// the active objects, and TraceShownScreen raises an event when the answer differs from the last
// one traced. The result screens' buttons first restore the HUD, then hand over to the
// GameManager, if the scene has one.
template <class T>
platform::SceneObject* ObjectOf(const platform::Ref<T>& target) {
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, platform::SceneObject>)
        return target.get();
    else
        return &target->object();
}

template <class T>
void SetShown(const platform::Ref<T>& target, bool show) {
    if (platform::SceneObject* o = ObjectOf(target)) o->setActive(show);
}

template <class T>
bool Shown(const platform::Ref<T>& target) {
    // Asks about the whole hierarchy, so a panel that is switched on under a hidden parent does
    // not count as shown.
    const platform::SceneObject* o = ObjectOf(target);
    return o && o->activeInHierarchy();
}

// The screens' controls reach the flow controller through its instance; a scene without one
// (a broken scene file) gets a log line instead of a crash.
GameManager* FlowController(platform::Engine& engine, const char* control) {
    if (GameManager::instance) return GameManager::instance;
    std::string line = "UIManager: ";
    line += control;
    line += " has no GameManager in the scene";
    engine.log().line(line);
    return nullptr;
}

}  // namespace

void UIManager::ShowStartMenu(bool status) {
    SetShown(startMenu, status);
    // Must follow the switch above, because the hint's visibility depends on the start menu's own
    // active flag.
    ShowGiftHint();
    TraceShownScreen();
}

// The HUD's balance under the start menu would otherwise show what the level started with until
// the next level, after the shop has given or spent coins.
void UIManager::ShowShopMenu(bool show) {
    SetShown(shopMenu, show);
    if (!show && GameManager::instance) GameManager::instance->ShowCoinUI();
    // The shop may have changed the balance, by its starting coins for example, and the hint shows
    // only at a balance of 0.
    ShowGiftHint();
    TraceShownScreen();
}

void UIManager::ShowSettingsMenu(bool show) {
    SetShown(settingsMenu, show);
    TraceShownScreen();
}

void UIManager::Pause() {
    const std::string shown = ShownScreen();
    // Pausing works only from play or the supply panel; under a menu or result screen the call
    // does nothing. Without a pause panel it is refused too, as the game would stop with nothing
    // on screen to resume it.
    if (!pausePanel || (shown != "hud" && shown != "supply") || engine().paused()) return;
    SetShown(pausePanel, true);
    engine().setPaused(true);
    TraceShownScreen();
}

void UIManager::Resume() {
    // Settings can lie over the pause panel, so both are hidden; otherwise the settings would stay
    // up over the running game.
    SetShown(settingsMenu, false);
    SetShown(pausePanel, false);
    engine().setPaused(false);
    TraceShownScreen();
}

void UIManager::ShowWin() {
    SetShown(maskPanel, true);
    SetShown(gameMenu, false);
    SetShown(gameWin, true);
    TraceShownScreen();
}

void UIManager::ShowLose() {
    SetShown(maskPanel, true);
    SetShown(gameMenu, false);
    SetShown(gameLose, true);
    TraceShownScreen();
}

void UIManager::HideLose() {
    SetShown(maskPanel, false);
    SetShown(gameMenu, true);
    SetShown(gameLose, false);
    TraceShownScreen();
}

// The screen is put back and traced before the controller runs, so the HUD's event precedes
// whatever the new level raises. Without a controller the screens still switch, and only the log
// line tells of it.
void UIManager::NextLevel() {
    SetShown(maskPanel, false);
    SetShown(gameMenu, true);
    SetShown(gameWin, false);
    TraceShownScreen();
    if (GameManager* gm = FlowController(engine(), "NextLevel")) gm->NextLevel();
}

// Makes the same controller call as NextLevel does after a win; no argument passes on that the
// level was lost.
void UIManager::Replay() {
    HideLose();
    if (GameManager* gm = FlowController(engine(), "Replay")) gm->NextLevel();
}

void UIManager::TapToPlay() {
    if (GameManager* gm = FlowController(engine(), "TapToPlay")) gm->TapToPlay();
}

// The order of the tests is the order of precedence, since several objects can be active at once:
// settings opened over the pause panel give "settings", and the shop over the start menu gives
// "shop". The HUD comes last because it may stay active beneath the others. Pause compares against
// "hud" and "supply", so renaming either means changing it there as well.
std::string UIManager::ShownScreen() const {
    if (Shown(gameWin)) return "win";
    if (Shown(gameLose)) return "lose";
    if (Shown(settingsMenu)) return "settings";
    if (Shown(pausePanel)) return "pause";
    if (Shown(shopMenu)) return "shop";
    if (Shown(startMenu)) return "start";
    if (Shown(gameMenu)) return Shown(gameMenu->supplyPanel) ? "supply" : "hud";
    return "none";
}

void UIManager::TraceShownScreen() {
    std::string shown = ShownScreen();
    if (shown == tracedScreen_) return;
    // Recorded before the event is raised, so that a handler leading back here would find the
    // screen already traced and not raise it twice.
    tracedScreen_ = std::move(shown);
    raise(engine(), events::Screen{tracedScreen_});
}

void UIManager::ShowGiftHint() {
    if (!giftHint) return;
    engine().service<platform::Texts>().show(*giftHint, TextKeys::GiftHint, {{"coins", std::to_string(ShopMenu::kStartingCoins)}});
    // A balance of 0 is the same condition under which ShopMenu::onCreate hands out
    // kStartingCoins, so the hint promises coins only while that gift is still to come.
    giftHint->object().setActive(startMenu && startMenu->activeSelf() && engine().store().get(SaveKeys::Coin) == 0);
}

// The flow controller was created first and has shown the start menu through ShowStartMenu.
void UIManager::onCreate() {
    // Brings the stored volume and render choice into force at start-up, without the settings
    // screen having been opened.
    SettingsMenu::Apply(engine());
    TraceShownScreen();
}

// Catches changes made elsewhere, such as the supply panel, which nothing here opens or closes.
// Frames without a change raise nothing.
void UIManager::onLateUpdate() { TraceShownScreen(); }

void UIManager::describe(platform::Fields<UIManager>& f) {
    f.required("gameMenu", &UIManager::gameMenu);
    f.required("gameWin", &UIManager::gameWin);
    f.required("gameLose", &UIManager::gameLose);
    f.field("maskPanel", &UIManager::maskPanel);
    f.required("startMenu", &UIManager::startMenu);
    f.required("shopMenu", &UIManager::shopMenu);
    f.field("settingsMenu", &UIManager::settingsMenu);
    f.field("pausePanel", &UIManager::pausePanel);
    f.field("coinFlight", &UIManager::coinFlight);
    f.field("giftHint", &UIManager::giftHint);
    f.op("NextLevel", &UIManager::NextLevel);
    f.op("Replay", &UIManager::Replay);
    f.op("HideLose", &UIManager::HideLose);
    f.op("TapToPlay", &UIManager::TapToPlay);
    f.op("OpenStartMenu", &UIManager::OpenStartMenu);
    f.op("CloseStartMenu", &UIManager::CloseStartMenu);
    f.op("OpenShopMenu", &UIManager::OpenShopMenu);
    f.op("CloseShopMenu", &UIManager::CloseShopMenu);
    f.op("OpenSettingsMenu", &UIManager::OpenSettingsMenu);
    f.op("CloseSettingsMenu", &UIManager::CloseSettingsMenu);
    f.op("Pause", &UIManager::Pause);
    f.op("Resume", &UIManager::Resume);
}

RIDGELINE_COMPONENT(UIManager)

}  // namespace game
