// The HUD's numbers and bars and the supply panel's open and close, in the main scene's UI with a
// level of three segments (2 + 1, 3 and 1 enemies).
#include <string>
#include <vector>

#include "game/flow/SaveKeys.h"
#include "game/player/PlayerHealthBar.h"
#include "game/player/ShootController.h"
#include "game/trace/Trace.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "ui_fixture.h"

using game::GAME_STATE;
namespace SaveKeys = game::SaveKeys;

namespace {

class UiHud : public uitest::UiGame {};

// Off the phone the native side answers every request with ERROR: the screen says so, for its
// time, and the trace says which bonus was refused and how.
TEST_F(UiHud, ARefusedBonusSaysWhyInOneLine) {
    Start([](platform::SettingsStore& s) { s.set(SaveKeys::Coin, 40); });
    std::vector<nlohmann::json> bonuses;
    game::addTraceListener(engine(), {"bonus"}, [&](std::string_view, const nlohmann::json& e) { bonuses.push_back(e); });
    ui().ShowStartMenu(false);
    gm().currentGameState = GAME_STATE::SUPPLY;
    hud().ShowSupply(true);
    ASSERT_FALSE(Shown("Notice/Panel"));
    Tap("GameMenu/SupplyPanel/CoinBonusButton");
    ASSERT_TRUE(Shown("Notice/Panel"));
    EXPECT_EQ(UiObject("Notice/Panel/Text").getComponent<platform::Label>()->text, "现在没有视频可看，未获得奖励");
    ASSERT_EQ(bonuses.size(), 2u);
    EXPECT_EQ(bonuses[1].value("what", ""), "refused");
    EXPECT_EQ(bonuses[1].value("which", ""), "coin");
    EXPECT_EQ(bonuses[1].value("state", ""), "ERROR");
    EXPECT_EQ(store().get(SaveKeys::Coin), 40);
    EXPECT_TRUE(Shown("GameMenu/SupplyPanel")) << "the panel stays for another choice";
    engine().runFor(3.1);
    EXPECT_FALSE(Shown("Notice/Panel"));
}

TEST_F(UiHud, LevelTitleHasNothingBetweenItsParts) {
    Start();
    EXPECT_EQ(Text(hud().levelText), "第1关") << "first launch: no level stored";
    for (const auto& [level, title] : std::vector<std::pair<int, std::string>>{{12, "第12关"}, {3, "第3关"}, {100, "第100关"}}) {
        hud().SetLevelText(level);
        EXPECT_EQ(Text(hud().levelText), title);
    }
}

TEST_F(UiHud, CoinsEnemiesAndHealthShowWhatTheFlowControllerPushes) {
    Start([](platform::SettingsStore& s) { s.set(SaveKeys::Coin, 1234); });
    gm().ShowCoinUI();
    EXPECT_EQ(Text(hud().coinText), "1234");
    hud().SetEnemiesTotal(7);
    EXPECT_EQ(Text(hud().enemiesTotalText), "7");

    // The slider keeps its scene value until the first hit; then health over its maximum.
    platform::Slider& hp = *hud().playHPFill;
    EXPECT_FLOAT_EQ(hp.value(), 1.0f);
    gm().AddDamageToPlayer(30);
    EXPECT_FLOAT_EQ(hp.value(), 0.7f);
    ASSERT_TRUE(hp.fill);
    EXPECT_FLOAT_EQ(hp.fill->fillAmount(), 0.7f) << "the bar's fill follows the slider";
    hud().SetPlayerHPFill(0.25f);
    EXPECT_FLOAT_EQ(hp.value(), 0.25f);
}

TEST_F(UiHud, SegmentBarsShowOnlyTheLevelsSegmentsAndFillByProgress) {
    Start();
    ASSERT_EQ(hud().segmentList.size(), 5u) << "the scene's HUD has five bars";
    hud().ActiveSegment(3);
    const std::vector<bool> active{true, true, true, false, false};
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(hud().segmentList[k].bulletRoot->activeInHierarchy(), active[k]) << "bar " << k;

    // Second segment (3 enemies), one killed so far.
    level().currentSegment = 1;
    level().currentEnemyInSegment = 2;
    gm().UpdateEnemiesStatus();
    EXPECT_EQ(Text(hud().enemiesTotalText), "2");
    const std::vector<float> fills{1.0f, 1.0f / 3.0f, 0.0f};
    for (std::size_t k = 0; k < fills.size(); ++k)
        EXPECT_NEAR(hud().segmentList[k].bulletProcessing->fillAmount(), fills[k], 1e-5) << "bar " << k;

    // A bar index outside the HUD's list is ignored rather than written past the end.
    hud().ShowProcessingInWave(7, 0.5f);
    hud().ShowProcessingInWave(-1, 0.5f);
}

// Before the first supply close the bar has no loadout to show, so it shows nothing; a jeep
// level, which never closes one, keeps it hidden.
TEST_F(UiHud, TheWeaponBarShowsOnlyOnceTheFirstSupplyCloseFilledIt) {
    Start();
    ui().ShowStartMenu(false);
    EXPECT_FALSE(Shown("GameMenu/ItemRoot")) << "guns the player does not own would show";
    gm().SetState(GAME_STATE::SUPPLY);
    hud().ShowSupply(true);
    EXPECT_FALSE(Shown("GameMenu/ItemRoot")) << "the panel is not closed yet";
    Tap("GameMenu/SupplyPanel/CloseButton");
    ASSERT_TRUE(Shown("GameMenu/ItemRoot"));
    EXPECT_TRUE(Shown("GameMenu/ItemRoot/Item0"));
    EXPECT_FALSE(Shown("GameMenu/ItemRoot/Item1")) << "the empty store's loadout is one gun";
    hud().HideSupplyItemRoot();
    EXPECT_FALSE(Shown("GameMenu/ItemRoot"));
}

TEST_F(UiHud, SupplyPanelOpensAtTheCoverAndItsCloseControlPutsTheAvatarInCover) {
    Start([](platform::SettingsStore& s) {
        s.set(SaveKeys::Slot(1), 2);
        s.set(SaveKeys::Slot(2), 5);
        s.set(SaveKeys::Slot(4), 7);
        s.set(SaveKeys::Shield, 1);
    });
    ui().ShowStartMenu(false);
    hud().HideSupplyItemRoot();
    level().currentEnemyInSegment = 0;  // as the first segment's fighting left it
    supply().hasHat = 1;                // a helmet granted earlier lasts only until the next load

    // The avatar's arrival: SUPPLY, then the panel.
    gm().SetState(GAME_STATE::SUPPLY);
    hud().ShowSupply(true);
    ASSERT_TRUE(Shown("GameMenu/SupplyPanel"));
    engine().runFor(0.5);
    EXPECT_EQ(gm().currentGameState, GAME_STATE::SUPPLY) << "the game waits while the panel is open";

    Tap("GameMenu/SupplyPanel/CloseButton");
    EXPECT_FALSE(Shown("GameMenu/SupplyPanel"));
    EXPECT_TRUE(Shown("GameMenu/ItemRoot"));
    EXPECT_EQ(supply().slot, (std::vector<int>{2, 5, 0, 7})) << "Slot1 to Slot4";
    EXPECT_EQ(supply().hasShied, 1);
    EXPECT_EQ(supply().hasHat, 0) << "reloaded from the store";
    const game::PlayerHealthBar& bar = *player().shieldBar;
    EXPECT_TRUE(bar.object().activeInHierarchy()) << "the shield the store holds shows over the avatar";
    EXPECT_TRUE(bar.redBar->object().activeInHierarchy());
    EXPECT_FALSE(bar.greenBar->object().activeInHierarchy());
    EXPECT_EQ(gm().currentGameState, GAME_STATE::COVER);
    EXPECT_EQ(level().currentEnemyInSegment, 3) << "the segment's count starts again";
    EXPECT_EQ(Text(hud().enemiesTotalText), "3");

    // The finger that pressed the close control does not turn into a shot.
    engine().runFor(0.3);
    EXPECT_EQ(gm().currentGameState, GAME_STATE::COVER);
}

// Loadout 0, 2, 5 as the shop stores it: the bar lists "Slot1" onward and the starting gun last.
TEST_F(UiHud, WeaponBarShowsTheLoadoutAndArmsItsFirstGunAtEachClose) {
    Start([](platform::SettingsStore& s) {
        s.set(SaveKeys::Slot(1), 2);
        s.set(SaveKeys::Slot(2), 5);
    });
    const auto closeSupply = [this] {
        gm().SetState(GAME_STATE::SUPPLY);
        hud().ShowSupply(true);
        Tap("GameMenu/SupplyPanel/CloseButton");
    };
    const auto selected = [this] {
        std::vector<bool> out;
        for (const auto& slot : hud().weaponSlotList) out.push_back(slot.selectedObj->activeSelf());
        return out;
    };
    const auto icons = [this] {
        std::vector<std::string> out;
        for (const auto& slot : hud().weaponSlotList)
            if (slot.item->activeSelf()) out.push_back(slot.icon->sprite);
        return out;
    };
    ui().ShowStartMenu(false);
    closeSupply();
    EXPECT_EQ(hud().gunSlotData.size(), 3u);
    EXPECT_EQ(icons(), (std::vector<std::string>{"sprites/gun2", "sprites/gun5", "sprites/gun0"}));
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(player().shootController->activeWeapon, 2);

    // Tapping the third item arms the starting gun.
    Tap("GameMenu/ItemRoot/Item2");
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(player().shootController->activeWeapon, 0);
    EXPECT_EQ(gm().currentGameState, GAME_STATE::COVER) << "a tap on the bar is not a shot";

    // The next segment's close: the same items, the first one armed again.
    closeSupply();
    EXPECT_EQ(icons(), (std::vector<std::string>{"sprites/gun2", "sprites/gun5", "sprites/gun0"}));
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(player().shootController->activeWeapon, 2);
}

TEST_F(UiHud, GuideShowsForThreeSecondsOnTheFirstCloseEver) {
    Start();
    ui().ShowStartMenu(false);
    gm().SetState(GAME_STATE::SUPPLY);
    hud().ShowSupply(true);
    Tap("GameMenu/SupplyPanel/CloseButton");
    EXPECT_TRUE(Shown("GameMenu/GuidePanel"));
    EXPECT_EQ(store().get(SaveKeys::Guide), 1);
    engine().runFor(2.8);
    EXPECT_TRUE(Shown("GameMenu/GuidePanel"));
    engine().runFor(0.3);
    EXPECT_FALSE(Shown("GameMenu/GuidePanel"));

    gm().SetState(GAME_STATE::SUPPLY);
    hud().ShowSupply(true);
    Tap("GameMenu/SupplyPanel/CloseButton");
    EXPECT_FALSE(Shown("GameMenu/GuidePanel")) << "only the first close ever";
}

TEST_F(UiHud, SupplyLoadReplacesWhatWasUnlockedInMemory) {
    Start([](platform::SettingsStore& s) { s.set(SaveKeys::Slot(1), 3); });
    game::SupplyManager& s = supply();
    s.UnlockAll();
    EXPECT_EQ(s.slot, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(s.hasHat, 1);
    EXPECT_EQ(s.hasShied, 1);
    s.LoadSupply();
    EXPECT_EQ(s.slot, (std::vector<int>{3, 0, 0, 0}));
    EXPECT_EQ(s.hasHat, 0);
    EXPECT_EQ(s.hasShied, 0);

    // A scene that sized the array too short still gets the four loadout entries.
    s.slot = {9};
    s.LoadSupply();
    EXPECT_EQ(s.slot, (std::vector<int>{3, 0, 0, 0}));
}

}  // namespace
