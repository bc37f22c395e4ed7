// The result screens, their controls and the opening, in the main scene's UI with a small level.
#include <fstream>
#include <string>
#include <vector>

#include "game/flow/SaveKeys.h"
#include "game/ui/GameLose.h"
#include "game/ui/GameWin.h"
#include "game/ui/OpenScene.h"
#include "platform/trace/TraceWriter.h"
#include "platform/ui/Image.h"
#include "ui_fixture.h"

using game::GAME_STATE;
namespace SaveKeys = game::SaveKeys;

namespace {

class UiScreens : public uitest::UiGame {};

TEST_F(UiScreens, WinScreenShowsTheLevelJustWonAndTheBalanceBeforeTheReward) {
    Start([](platform::SettingsStore& s) {
        s.set(SaveKeys::CurrentLevel, 3);
        s.set(SaveKeys::Coin, 200);
    });
    gm().GameWin();
    engine().runFrames(119);
    EXPECT_FALSE(Shown("GameWin")) << "the win screen waits 2 s";
    EXPECT_EQ(Plays("victory"), 0);

    engine().runFrames(1);
    ASSERT_TRUE(Shown("GameWin"));
    EXPECT_TRUE(Shown("MaskPanel"));
    EXPECT_FALSE(Shown("GameMenu")) << "the HUD hides behind the result screen";
    const game::GameWin& win = *ui().gameWin;
    EXPECT_EQ(Text(win.rewardCoinText), "+50");
    EXPECT_EQ(Text(win.levelText), "第3关");
    EXPECT_EQ(Text(win.coinText), "200");
    EXPECT_EQ(store().get(SaveKeys::Coin), 250);
    EXPECT_EQ(store().get(SaveKeys::CurrentLevel), 4);
    EXPECT_EQ(Plays("victory"), 1);

    // The coin effect one second after the screen, and the labels are never read again (the
    // balance only counts up to the stored one as the flying coins land on it).
    EXPECT_FALSE(Shown("GameWin/CoinEffect"));
    engine().runFor(0.9);
    EXPECT_FALSE(Shown("GameWin/CoinEffect"));
    engine().runFor(0.15);
    EXPECT_TRUE(Shown("GameWin/CoinEffect"));
    store().set(SaveKeys::Coin, 7);
    engine().runFor(2);
    EXPECT_EQ(Text(win.coinText), "250");
    EXPECT_EQ(Text(win.levelText), "第3关");
    EXPECT_EQ(Plays("victory"), 1);
}

TEST_F(UiScreens, NextLevelReloadsTheSceneOnTheStoredLevel) {
    Start([](platform::SettingsStore& s) { s.set(SaveKeys::CurrentLevel, 3); });
    gm().GameWin();
    engine().runFor(2.1);
    const platform::Handle before = gm().handle();
    Tap("GameWin/NextButton");
    ASSERT_FALSE(gm().handle() == before) << "the scene was loaded again";
    EXPECT_EQ(gm().currentGameState, GAME_STATE::READY);
    EXPECT_EQ(Text(hud().levelText), "第4关");
    EXPECT_TRUE(Shown("StartMenu"));
    EXPECT_TRUE(Shown("GameMenu"));
    EXPECT_FALSE(Shown("GameWin"));
    EXPECT_FALSE(Shown("MaskPanel"));
}

TEST_F(UiScreens, LoseScreenPlaysItsSoundAndFillsItsLabelOncePerScene) {
    Start([](platform::SettingsStore& s) {
        s.set(SaveKeys::CurrentLevel, 2);
        s.set(SaveKeys::Coin, 70);
    });
    gm().GameOver();
    engine().runFor(2.05);
    ASSERT_TRUE(Shown("GameLose"));
    EXPECT_TRUE(Shown("MaskPanel"));
    EXPECT_FALSE(Shown("GameMenu"));
    EXPECT_EQ(Plays("defeat"), 1);
    EXPECT_EQ(Text(ui().gameLose->coinText), "70");

    // A continue hides the screen; the second death shows it again, silent and unchanged.
    store().set(SaveKeys::Coin, 170);
    ui().HideLose();
    engine().runFor(0.5);
    EXPECT_FALSE(Shown("GameLose"));
    EXPECT_TRUE(Shown("GameMenu"));
    EXPECT_FALSE(Shown("MaskPanel"));
    gm().GameOver();
    engine().runFor(2.05);
    ASSERT_TRUE(Shown("GameLose"));
    EXPECT_EQ(Plays("defeat"), 1);
    EXPECT_EQ(Text(ui().gameLose->coinText), "70");

    // Replay loads the same level again, and that scene's first death has its sound again.
    Tap("GameLose/ReplayButton");
    EXPECT_EQ(store().get(SaveKeys::CurrentLevel), 2);
    EXPECT_EQ(Text(hud().levelText), "第2关");
    EXPECT_FALSE(Shown("GameLose"));
    HandLevelData();
    gm().GameOver();
    engine().runFor(2.05);
    EXPECT_EQ(Plays("defeat"), 2);
    EXPECT_EQ(Text(ui().gameLose->coinText), "170");
}

TEST_F(UiScreens, OpeningSlidesThePiecesApartThenFadesTheMaskAndHidesTheOverlay) {
    Start();
    const game::OpenScene& opening = *gm().openScene;
    platform::SceneObject& bg1 = opening.bG1->object();
    platform::SceneObject& bg2 = opening.bG2->object();
    // The start-up began it before the first frame; it has not moved yet.
    const platform::Vec3 start1 = opening.bG1->position();
    const platform::Vec3 start2 = opening.bG2->position();
    const platform::Vec2 offset1 = bg1.getComponent<platform::UiRect>()->offset;
    const platform::Vec2 offset2 = bg2.getComponent<platform::UiRect>()->offset;
    ASSERT_TRUE(Shown("Opening"));

    engine().runFor(0.5);
    EXPECT_NEAR(opening.bG1->position().x, start1.x + 2.5f, 1e-3) << "linear";
    engine().runFor(0.5);
    const auto near = [](platform::Vec3 a, platform::Vec3 b) { return glm::distance(a, b) < 1e-3f; };
    EXPECT_TRUE(near(opening.bG1->position(), start1 + platform::Vec3{5, -5, 0}));
    EXPECT_TRUE(near(opening.bG2->position(), start2 + platform::Vec3{-5, 5, 0}));
    // On the canvas the pieces slide the same way (canvas y points down), off the screen.
    const float px = 5 * opening.uiUnitPixels;
    EXPECT_NEAR(bg1.getComponent<platform::UiRect>()->offset.x, offset1.x + px, 0.5f);
    EXPECT_NEAR(bg1.getComponent<platform::UiRect>()->offset.y, offset1.y + px, 0.5f);
    EXPECT_NEAR(bg2.getComponent<platform::UiRect>()->offset.x, offset2.x - px, 0.5f);
    EXPECT_NEAR(bg2.getComponent<platform::UiRect>()->offset.y, offset2.y - px, 0.5f);
    EXPECT_NEAR(opening.maskImg->color.a, 1.0f, 0.05f) << "the fade starts when the second piece stops";
    EXPECT_TRUE(Shown("Opening"));

    engine().runFor(0.5);
    EXPECT_GT(opening.maskImg->color.a, 0.0f);
    EXPECT_LT(opening.maskImg->color.a, 1.0f);
    engine().runFor(0.55);
    EXPECT_NEAR(opening.maskImg->color.a, 0.0f, 1e-4);
    EXPECT_FALSE(Shown("Opening"));
}

TEST_F(UiScreens, PlayControlAnswersWhileTheOpeningCoversTheScreen) {
    Start();
    level().currentLevelType = game::levelType::PLAYER_CAR;  // no walk: the tap alone decides
    engine().runFor(0.3);
    ASSERT_TRUE(Shown("Opening"));
    Tap("StartMenu/PlayButton");
    // A jeep level starts shooting, and the tap's own release drops it to cover.
    EXPECT_EQ(gm().currentGameState, GAME_STATE::COVER);
    EXPECT_FALSE(Shown("StartMenu"));
}

// Every screen change is traced with what now shows on top, whoever made the change.
TEST_F(UiScreens, TracesTheScreenOnTopAtEachChange) {
    const std::filesystem::path file = assets_ / "trace.jsonl";
    platform::EngineConfig config;
    config.assetsDir = assets_;
    engine_ = std::make_unique<platform::Engine>(config);
    std::string problem;
    ASSERT_TRUE(engine_->service<platform::TraceWriter>().open(file, problem)) << problem;
    ASSERT_TRUE(engine_->loadSceneNow("main")) << engine_->lastError();
    HandLevelData();

    engine().runFor(0.2);
    gm().SetState(GAME_STATE::SUPPLY);
    hud().ShowSupply(true);
    engine().runFor(0.2);
    ui().ShowStartMenu(false);
    engine().runFor(0.2);
    Tap("GameMenu/SupplyPanel/CloseButton");
    gm().GameOver();
    engine().runFor(2.2);
    ui().HideLose();
    engine().runFor(0.2);
    gm().GameWin();
    engine().runFor(2.2);

    std::vector<std::string> screens;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const platform::Json event = platform::Json::parse(line);
        if (event.at("type") == "screen") screens.push_back(event.at("which"));
    }
    // The flow controller's own line for the start menu may come first.
    if (screens.size() > 1 && screens[0] == "start" && screens[1] == "start") screens.erase(screens.begin());
    EXPECT_EQ(screens, (std::vector<std::string>{"start", "supply", "hud", "lose", "hud", "win"}));
}

}  // namespace
