// Switches between the start menu, the HUD, the shop, the mask and the result screens, and
// forwards the screens' controls to the flow controller.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Label.h"

namespace game {

class GameMenu;
class GameWin;
class GameLose;
class CoinFlight;

class UIManager : public platform::Component {
public:
    platform::Ref<GameMenu> gameMenu;
    platform::Ref<GameWin> gameWin;
    platform::Ref<GameLose> gameLose;
    platform::Ref<platform::SceneObject> maskPanel;
    platform::Ref<platform::SceneObject> startMenu;
    platform::Ref<platform::SceneObject> shopMenu;
    platform::Ref<platform::SceneObject> settingsMenu;  // may be empty
    platform::Ref<platform::SceneObject> pausePanel;    // may be empty
    platform::Ref<CoinFlight> coinFlight;  // may be empty
    // On the start menu while the balance is 0: the shop's gift of coins waits for its first
    // opening (a bonus earned first would quietly take its place). May be empty.
    platform::Ref<platform::Label> giftHint;

    void ShowStartMenu(bool status);
    void ShowShopMenu(bool show);
    void ShowSettingsMenu(bool show);
    void ShowWin();
    void ShowLose();
    void HideLose();
    void NextLevel();
    void Replay();

    // Controls bound in the scene, with the argument each stands for.
    void OpenStartMenu() { ShowStartMenu(true); }
    void CloseStartMenu() { ShowStartMenu(false); }
    void OpenShopMenu() { ShowShopMenu(true); }
    void CloseShopMenu() { ShowShopMenu(false); }
    void OpenSettingsMenu() { ShowSettingsMenu(true); }
    void CloseSettingsMenu() { ShowSettingsMenu(false); }
    // The HUD's pause control: the level stands still under the pause panel (which offers the
    // settings) until its resume control, as it does while the window is away.
    void Pause();
    void Resume();
    // The start menu's play control: the flow controller's TapToPlay.
    void TapToPlay();

    // What the player sees on top right now: "win", "lose", "settings", "pause", "shop",
    // "start", "supply", "hud", or "none" when nothing shows.
    std::string ShownScreen() const;

    void onCreate() override;
    void onLateUpdate() override;

    static void describe(platform::Fields<UIManager>& f);

private:
    void ShowGiftHint();
    // The one writer of the "screen" trace event: on a change of the screen on top, at once when
    // a switch of this class made it, else at the end of the frame (the supply panel).
    void TraceShownScreen();

    std::string tracedScreen_;
};

}  // namespace game
