// Switches between the start menu, the HUD, the shop, the mask and the result screens.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace game {

class GameMenu;
class GameWin;
class GameLose;

class UIManager : public platform::Component {
public:
    platform::Ref<GameMenu> gameMenu;
    platform::Ref<GameWin> gameWin;
    platform::Ref<GameLose> gameLose;
    platform::Ref<platform::SceneObject> maskPanel;
    platform::Ref<platform::SceneObject> startMenu;
    platform::Ref<platform::SceneObject> shopMenu;

    void ShowStartMenu(bool status);
    void ShowShopMenu(bool show);
    void ShowWin();
    void ShowLose();
    void HideLose();
    void NextLevel();
    void Replay();

    // Controls bound in the scene with their argument.
    void OpenShopMenu() { ShowShopMenu(true); }
    void CloseShopMenu() { ShowShopMenu(false); }

    static void describe(platform::Fields<UIManager>& f);
};

}  // namespace game
