// The rewarded bonuses end to end on the screen fixture, with the real native SDK bridge and our
// Java side answering from its own threads: the button or entry, the request, the answer on the
// main thread, the 0.1 s pause and the grant, or nothing for any other answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/services/Sdk.h"
#include "game/trace/Trace.h"
#include "game/ui_fixture.h"
#include "java_fixture.h"
#include "platform/core/Device.h"
#include "platform/physics/BoxCollider.h"

namespace {

using game::GAME_STATE;

const platform::Vec2 kOpenScreen{100, 1500};  // beside every button of the screens and the HUD

class Bonus : public uitest::UiGame {
protected:
    // Taking the recorded calls and ignoring the result drops what earlier tests left, so the
    // exact call lists compared later hold only this test's requests.
    void SetUp() override {
        UiGame::SetUp();
        javatest::Jvm();
        javatest::TakeSdkCalls();
        platform::setDeviceKind(platform::DeviceKind::Android);
    }
    // The device kind is set through a free function and not on the fixture, so it has to be put
    // back or it would carry over into later tests.
    void TearDown() override {
        platform::setDeviceKind(platform::DeviceKind::Desktop);
        UiGame::TearDown();
    }

    void StartWithTrace(int coins = 0) {
        Start([coins](platform::SettingsStore& s) { s.set("Coin", coins); });
        game::addTraceListener(engine(), [this](std::string_view type, const nlohmann::json& f) {
            if (type == "sdk" && f.value("what", "") == "answer") answeredAt_ = engine().time().now;
            if (type == "bonus" && f.value("what", "") == "granted") grantedAt_ = engine().time().now;
        });
    }
    // Steps frames until the Java side's answer has been handed to the game.
    void StepUntilAnswered() {
        ASSERT_TRUE(javatest::WaitFor([&] {
            engine().step();
            return answeredAt_ >= 0;
        })) << "no answer from the Java side";
    }
    int CoinEffects() {
        int n = 0;
        for (auto* o : engine().scene().objects()) n += o->name() == "CoinBonus";
        return n;
    }
    void OpenSupplyPanel() {
        gm().SetState(GAME_STATE::SUPPLY);
        hud().ShowSupply(true);
    }

    double answeredAt_ = -1;
    double grantedAt_ = -1;
};

TEST_F(Bonus, CoinsAreGranted0point1SecondsAfterTheSuccessfulAnswer) {
    javatest::ConfigureSdk(1, true, 0, 20);
    StartWithTrace(40);
    OpenSupplyPanel();
    // Away from the origin, so that finding the coin effect at (3, 0, 7) proves it was placed at
    // the player and not at a default position.
    player().transform().setPosition({3, 0, 7});
    Tap("GameMenu/SupplyPanel/CoinBonusButton");
    EXPECT_EQ(javatest::TakeSdkCalls(), "showVideo");
    StepUntilAnswered();
    // Not before the pause is over.
    engine().runFor(0.08);
    EXPECT_TRUE(Shown("GameMenu/SupplyPanel"));
    EXPECT_EQ(store().get("Coin"), 40);
    EXPECT_EQ(CoinEffects(), 0);
    // 0.08 + 0.05 = 0.13 s after the answer, just past the 0.1 s pause.
    engine().runFor(0.05);
    // A grant can only fall on a frame, hence a tolerance of one and a half frames at 60 per
    // second, 0.025 s.
    EXPECT_NEAR(grantedAt_ - answeredAt_, 0.1, 1.5 / 60);
    EXPECT_EQ(store().get("Coin"), 140);
    EXPECT_EQ(Text(hud().coinText), "140");
    EXPECT_FALSE(Shown("GameMenu/SupplyPanel"));
    EXPECT_EQ(gm().currentGameState, GAME_STATE::COVER) << "the segment starts";
    EXPECT_EQ(Plays("supply"), 1);
    ASSERT_EQ(CoinEffects(), 1);
    for (auto* o : engine().scene().objects())
        if (o->name() == "CoinBonus") {
            const platform::Vec3 at = o->transform().position();
            EXPECT_NEAR(at.x, 3, 1e-4);
            EXPECT_NEAR(at.y, 0, 1e-4);
            EXPECT_NEAR(at.z, 7, 1e-4);
        }
}

// The refusals, ERROR and CLOSE, say so in one line; the progress answers say nothing.
TEST_F(Bonus, AnyOtherAnswerLeavesThePanelAndTheBalanceAsTheyWere) {
    const std::map<int, std::string> said = {{0, "现在没有视频可看，未获得奖励"}, {3, "视频没有看完，未获得奖励"}};
    for (int code : {0, 2, 3, 4, 9}) {
        SCOPED_TRACE(code);
        javatest::ConfigureSdk(code, true, 0, 10);
        answeredAt_ = -1;
        StartWithTrace(40);
        OpenSupplyPanel();
        Tap("GameMenu/SupplyPanel/CoinBonusButton");
        StepUntilAnswered();
        engine().runFor(0.5);
        EXPECT_TRUE(Shown("GameMenu/SupplyPanel"));
        EXPECT_EQ(store().get("Coin"), 40);
        EXPECT_EQ(Plays("supply"), 0);
        EXPECT_EQ(gm().currentGameState, GAME_STATE::SUPPLY);
        EXPECT_LT(grantedAt_, 0);
        const auto line = said.find(code);
        EXPECT_EQ(Shown("Notice/Panel"), line != said.end());
        if (line != said.end()) {
            EXPECT_EQ(UiObject("Notice/Panel/Text").getComponent<platform::Label>()->text, line->second);
        }
    }
}

// Pointers to members let one loop call either menu entry and read the flag that belongs to it.
TEST_F(Bonus, HelmetAndShieldComeAfterThePanelsCloseWithTheirBars) {
    struct Case {
        void (game::GameMenu::*entry)();
        int game::SupplyManager::*flag;
    };
    const Case cases[] = {{&game::GameMenu::GetHat, &game::SupplyManager::hasHat},
                          {&game::GameMenu::GetShield, &game::SupplyManager::hasShied}};
    for (const Case& c : cases) {
        javatest::ConfigureSdk(1, true, 0, 10);
        answeredAt_ = -1;
        StartWithTrace();
        OpenSupplyPanel();
        (hud().*c.entry)();
        StepUntilAnswered();
        engine().runFor(0.15);
        EXPECT_FALSE(Shown("GameMenu/SupplyPanel"));
        EXPECT_EQ(supply().*c.flag, 1) << "raised after the close reloaded the flags from the store";
        EXPECT_EQ(Plays("supply"), 1);
    }
}

// The continue comes back leaned out, as its rule says, and stays out only while a finger is held.
TEST_F(Bonus, AContinueRestoresHealthTakesTheLoseScreenAwayAndCoversWithoutAFinger) {
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "finger held" : "no finger");
        javatest::ConfigureSdk(1, true, 0, 10);
        answeredAt_ = -1;
        StartWithTrace();
        std::vector<std::string> states;
        game::addTraceListener(engine(), [&](std::string_view type, const nlohmann::json& f) {
            if (type == "state") states.push_back(f["from"].dump() + ">" + f["to"].get<std::string>());
        });
        auto& collider = player().object().addComponent<platform::BoxCollider>();
        player().playerCollider = &collider;
        gm().currentHat = 3;
        gm().AddDamageToPlayer(1000);
        collider.setEnabled(false);
        engine().runFor(2.1);
        ASSERT_TRUE(Shown("GameLose"));
        ASSERT_EQ(gm().currentGameState, GAME_STATE::DEAD);
        if (held) Hold(kOpenScreen);
        gm().ContinuesToPlay();
        StepUntilAnswered();
        engine().runFor(0.15);
        ASSERT_GE(states.size(), 2u);
        EXPECT_EQ(states[states.size() - (held ? 1 : 2)], "\"DEAD\">SHOOTING");
        EXPECT_EQ(gm().currentGameState, held ? GAME_STATE::SHOOTING : GAME_STATE::COVER);
        EXPECT_EQ(gm().currentPlayerHP, gm().playerHPMax);
        EXPECT_FLOAT_EQ(hud().playHPFill->value(), 1.0f);
        EXPECT_TRUE(collider.enabled());
        EXPECT_FALSE(Shown("GameLose"));
        EXPECT_TRUE(Shown("GameMenu"));
    }
}

TEST_F(Bonus, FiveTimesTheRewardOnTopOfTheWinAndTheNextLevel) {
    javatest::ConfigureSdk(1, true, 0, 10);
    StartWithTrace(0);
    store().set("CurrentLevel", 3);
    gm().GameWin();
    engine().runFor(2.1);
    ASSERT_TRUE(Shown("GameWin"));
    ASSERT_EQ(store().get("Coin"), 50);
    ASSERT_EQ(store().get("CurrentLevel"), 4);
    const platform::Ref<game::GameManager> before(&gm());  // empty once its scene has gone
    gm().X5Reward();
    StepUntilAnswered();
    engine().runFor(0.15);
    EXPECT_EQ(store().get("Coin"), 300);
    EXPECT_FALSE(before) << "the scene was loaded again";
    EXPECT_NE(game::GameManager::instance, nullptr);
    EXPECT_EQ(store().get("CurrentLevel"), 4);
}

TEST_F(Bonus, ACoinGrantAfterThePanelWasClosedDoesNotStartTheSegmentAgain) {
    javatest::ConfigureSdk(1, true, 0, 200);
    StartWithTrace(0);
    OpenSupplyPanel();
    hud().GetCoin();
    hud().CloseSupply();  // before the answer
    ASSERT_EQ(gm().currentGameState, GAME_STATE::COVER);
    level().currentEnemyInSegment -= 1;  // one enemy of the segment has died meanwhile
    const int left = level().currentEnemyInSegment;
    Hold(kOpenScreen);  // leaned out and shooting
    ASSERT_EQ(gm().currentGameState, GAME_STATE::SHOOTING);
    StepUntilAnswered();
    engine().runFor(0.15);
    EXPECT_EQ(store().get("Coin"), 100);
    EXPECT_EQ(level().currentEnemyInSegment, left);
    EXPECT_EQ(gm().currentGameState, GAME_STATE::SHOOTING);
}

// Taps before the answer do nothing (three taps are one request and 100 coins); once answered,
// the next tap is a request of its own. The other bonuses' entries likewise.
TEST_F(Bonus, APendingRequestTakesNoFurtherTapsUntilItIsAnswered) {
    // Answers come a second and a half after each request, long after the taps below are done
    // even on a loaded machine, so every tap but the first meets a pending request.
    javatest::ConfigureSdk(1, true, 0, 1500);
    StartWithTrace(0);
    std::vector<std::string> bonusEvents;
    game::addTraceListener(engine(), [&](std::string_view type, const nlohmann::json& f) {
        if (type == "bonus") bonusEvents.push_back(f["which"].get<std::string>() + " " + f["what"].get<std::string>());
    });
    OpenSupplyPanel();
    for (int tap = 0; tap < 3; ++tap) Tap("GameMenu/SupplyPanel/CoinBonusButton");
    hud().GetHat();
    hud().GetHat();
    EXPECT_EQ(javatest::TakeSdkCalls(), "showVideo,showVideo");
    EXPECT_EQ(bonusEvents, (std::vector<std::string>{"coin request", "coin refused", "coin refused", "hat request",
                                                     "hat refused"}));
    ASSERT_TRUE(javatest::WaitFor([&] {
        engine().step();
        return store().get("Coin") == 100 && supply().hasHat == 1;
    }));
    engine().runFor(0.5);
    EXPECT_EQ(store().get("Coin"), 100);
    // The two answers come on the Java side's threads, in either order.
    EXPECT_EQ(std::count(bonusEvents.begin(), bonusEvents.end(), "coin granted"), 1);
    EXPECT_EQ(std::count(bonusEvents.begin(), bonusEvents.end(), "hat granted"), 1);
    EXPECT_EQ(bonusEvents.size(), 7u);
    OpenSupplyPanel();
    hud().GetCoin();
    EXPECT_EQ(javatest::TakeSdkCalls(), "showVideo");
    ASSERT_TRUE(javatest::WaitFor([&] {
        engine().step();
        return store().get("Coin") == 200;
    }));
}

}  // namespace

namespace {

// Coins that could not be saved (a full disk) are no grant: the trace says "unsaved" with what
// it would have been, the balance stays, and the notice says progress was not saved.
TEST_F(Bonus, CoinsThatCouldNotBeSavedAreTracedUnsavedAndTheNoticeSaysSo) {
    for (const std::string which : {"coin", "x5"}) {
        SCOPED_TRACE(which);
        javatest::ConfigureSdk(1, true, 0, 10);
        const auto unsaving = std::make_shared<uitest::UnsavingStore>(uitest::UnsavingStore::Values{{"Coin", 40}});
        Start([&](platform::SettingsStore&) { engine().setStore(unsaving); });
        std::vector<nlohmann::json> bonuses;
        game::addTraceListener(engine(), {"sdk", "bonus"}, [&](std::string_view type, const nlohmann::json& f) {
            if (type == "sdk" && f.value("what", "") == "answer") answeredAt_ = engine().time().now;
            if (type == "bonus") bonuses.push_back(f);
        });
        if (which == "coin") {
            OpenSupplyPanel();
            hud().GetCoin();
        } else {
            gm().X5Reward();  // its write fails just before the next level's scene comes
        }
        StepUntilAnswered();
        engine().runFor(0.15);
        ASSERT_FALSE(bonuses.empty());
        EXPECT_EQ(bonuses.back().value("which", ""), which);
        EXPECT_EQ(bonuses.back().value("what", ""), "unsaved") << bonuses.back().dump();
        EXPECT_EQ(store().get("Coin"), 40);
        EXPECT_GT(store().unsavedWrites(), 0);
        ASSERT_TRUE(Shown("Notice/Panel"));
        EXPECT_EQ(UiObject("Notice/Panel/Text").getComponent<platform::Label>()->text, "进度未能保存");
        answeredAt_ = -1;
    }
}

}  // namespace
