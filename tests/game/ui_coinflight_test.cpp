// The coins that fly from the win screen's reward to its balance: when they start and end (the
// "ui" events of Canvas/CoinFlight), what the balance shows meanwhile, and that only a win that
// pays something starts them.
#include <functional>
#include <string>
#include <vector>

#include "game/flow/GameLevelData.h"
#include "game/flow/SaveKeys.h"
#include "game/trace/Trace.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/GameWin.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "ui_fixture.h"

namespace SaveKeys = game::SaveKeys;

namespace {

// Drives a win through the started game and observes the flight from three sides: the balance
// label, the coins' own images and the "ui" trace events. Wins are checked against the stored
// coins as well, because label and store differ while coins are in the air.
class UiCoinFlight : public uitest::UiGame {
protected:
    // Level 3 with 200 coins; the fixture's level pays 50.
    void StartWith200Coins() {
        Start([](platform::SettingsStore& s) {
            s.set(SaveKeys::CurrentLevel, 3);
            s.set(SaveKeys::Coin, 200);
        });
        // Registered after Start, so the list holds only later changes. The trace gives the path
        // from Canvas down, while UiObject is asked for paths without it.
        game::addTraceListener(engine(), {"ui"}, [this](std::string_view, const nlohmann::json& e) {
            if (e["path"] == "Canvas/CoinFlight") shown.push_back(e["shown"].get<bool>());
        });
    }

    std::string Balance() { return Text(ui().gameWin->coinText); }
    game::CoinFlight& flight() { return *ui().coinFlight; }
    platform::SceneObject& Coin(int k) { return UiObject("CoinFlight/Coin" + std::to_string(k)); }
    platform::Vec2 CentreOf(const std::string& path) {
        return UiObject(path).getComponent<platform::UiRect>()->screenRect().center();
    }
    // A coin's object is still found when the coin is not to be seen, so the tests tell waiting,
    // flying and landed coins by alpha.
    float Alpha(platform::SceneObject& coin) { return coin.getComponent<platform::Image>()->color.a; }

    std::vector<bool> shown;  // the flight's "ui" events
};

// A win whose reward could not be saved (a full disk) flies nothing: the balance stays.
TEST_F(UiCoinFlight, AWinWhoseRewardWasNotSavedFliesNoCoins) {
    // Holds the same level and coins as StartWith200Coins, but under a store that counts the
    // writes it could not save.
    const auto unsaving = std::make_shared<uitest::UnsavingStore>(
        uitest::UnsavingStore::Values{{std::string(SaveKeys::CurrentLevel), 3}, {std::string(SaveKeys::Coin), 200}});
    Start([&](platform::SettingsStore&) { engine().setStore(unsaving); });
    gm().GameWin();
    // The win screen opens about 2 s after the win, so this stops half a second into what would be
    // a one-second flight: a coin flight started by mistake would still be showing.
    engine().runFor(2.5);
    ASSERT_TRUE(Shown("GameWin"));
    EXPECT_FALSE(Shown("CoinFlight"));
    EXPECT_EQ(store().get(SaveKeys::Coin), 200);
    EXPECT_EQ(store().get(SaveKeys::CurrentLevel), 3);
    EXPECT_EQ(store().unsavedWrites(), 2) << "the reward and the next level";
}

TEST_F(UiCoinFlight, CoinsFlyToTheBalanceWhichCountsUpAsTheyLand) {
    StartWith200Coins();
    gm().GameWin();
    engine().runFrames(119);
    EXPECT_FALSE(Shown("CoinFlight")) << "nothing flies before the win screen";
    engine().runFrames(1);
    ASSERT_TRUE(Shown("GameWin"));
    ASSERT_TRUE(Shown("CoinFlight")) << "the coins start with the win screen";
    EXPECT_EQ(store().get(SaveKeys::Coin), 250) << "the reward is stored at once, whatever the counter shows";
    EXPECT_EQ(Balance(), "200");
    // Both ends of the path are measured once here and serve again for the half-way check below.
    const platform::Vec2 reward = CentreOf("GameWin/RewardIcon"), counter = CentreOf("GameWin/CoinIcon");
    for (int k = 0; k < 6; ++k) {
        EXPECT_LT(glm::distance(CentreOf("CoinFlight/Coin" + std::to_string(k)), reward), 1.0f)
            << "coin " << k << " waits at the reward";
        EXPECT_EQ(Alpha(Coin(k)), 0.0f) << "unseen until it leaves";
    }

    // One coin lands every 0.1 s from 0.5 s on; the balance goes up a sixth of the reward each time.
    struct Moment {
        double at;
        const char* balance;
    };
    double now = 0;
    // The moments fall midway between landings, so a frame more or less does not change the count.
    // With 50 coins in six parts, five landings give 200 + 50 * 5 / 6 = 241.67, and the label
    // drops the fraction: 241.
    for (const Moment& m : std::vector<Moment>{{0.45, "200"}, {0.55, "208"}, {0.75, "225"}, {0.95, "241"}}) {
        // The moments count from the win screen, so each run covers only the time since the
        // previous one.
        engine().runFor(m.at - now);
        now = m.at;
        EXPECT_EQ(Balance(), m.balance) << "at " << m.at << " s";
        EXPECT_TRUE(Shown("CoinFlight")) << "still flying at " << m.at << " s";
        if (m.at == 0.45) {
            EXPECT_EQ(Alpha(Coin(0)), 1.0f) << "the first coin on its way";
            EXPECT_EQ(Alpha(Coin(5)), 0.0f) << "the last one not yet";
        }
        if (m.at == 0.75) {
            const platform::Vec2 last = CentreOf("CoinFlight/Coin5");
            EXPECT_GT(glm::distance(last, reward), 40.0f) << "half way, the last coin has left the reward";
            EXPECT_GT(glm::distance(last, counter), 40.0f) << "and not yet reached the counter";
        }
    }
    EXPECT_EQ(Alpha(Coin(0)), 0.0f) << "a landed coin is gone";
    EXPECT_EQ(Alpha(Coin(5)), 1.0f) << "the last one is still on its way";

    // Now 1.05 s in, just past the sixth landing at 1.0 s.
    engine().runFor(0.1);
    EXPECT_EQ(Balance(), "250") << "the last coin brings the balance stored";
    EXPECT_FALSE(Shown("CoinFlight"));
    EXPECT_EQ(Plays("coin"), 6) << "a ching per coin landed";
    engine().runFor(1);
    EXPECT_EQ(Balance(), "250");
    EXPECT_EQ(shown, (std::vector<bool>{true, false})) << "the trace shows the flight start and end, once";
}

TEST_F(UiCoinFlight, ASecondWinStartsTheFlightOverFromTheBalanceThen) {
    StartWith200Coins();
    gm().GameWin();
    engine().runFor(0.7);
    gm().GameWin();  // its win screen comes 0.7 s after the first, while the first coins fly
    // 2.65 s after the first win, its flight is 0.65 s old: coins landed at 0.5 and 0.6 s, so 200
    // + 50 * 2 / 6 shows as 216.
    engine().runFor(1.95);
    ASSERT_TRUE(flight().playing());
    EXPECT_EQ(Balance(), "216") << "the first flight has landed two coins";
    engine().runFor(0.1);
    EXPECT_EQ(store().get(SaveKeys::Coin), 300);
    EXPECT_EQ(Balance(), "250") << "started over, from the balance before the second reward";
    // Coin 0 had already landed and vanished in the first flight, so seeing it again proves the
    // restart.
    EXPECT_EQ(Alpha(Coin(0)), 1.0f) << "every coin back at the start";
    engine().runFor(0.5);
    EXPECT_EQ(Balance(), "258") << "with its own time: its first coin lands 0.5 s after its start";
    engine().runFor(0.5);
    EXPECT_EQ(Balance(), "300");
    EXPECT_FALSE(Shown("CoinFlight"));
    EXPECT_EQ(shown, (std::vector<bool>{true, false})) << "one flight as the trace sees it: up, then down at the end";
}

TEST_F(UiCoinFlight, NothingFliesWithoutAReward) {
    struct Case {
        const char* what;
        std::function<void()> result;
    };
    const std::vector<Case> cases = {
        {"a loss", [this] { gm().GameOver(); }},
        {"a win that pays nothing",
         [this] {
             level().reward = 0;
             gm().GameWin();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share the fixture's list, so it is emptied before each.
        shown.clear();
        StartWith200Coins();
        // Runs after the start, so a changed reward applies to the level already in play.
        c.result();
        // A flight would be over by now, so its hidden object alone proves little; the empty event
        // list and the silent coin sound show that none ran in between.
        engine().runFor(4);
        EXPECT_FALSE(Shown("CoinFlight"));
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(Plays("coin"), 0);
        EXPECT_EQ(store().get(SaveKeys::Coin), 200);
    }
}

}  // namespace
