// The autoplay on the real shop screen (the main scene's UI with the fixture's small game): on
// the start menu it opens the shop when it has never looked or the balance pays for a gun it
// does not own, buys the cheapest such gun, equips it while the loadout has room and goes back.
#include <memory>
#include <string>
#include <vector>

#include "game/bot/Autoplay.h"
#include "game/flow/SaveKeys.h"
#include "platform/core/Input.h"
#include "ui_fixture.h"

namespace SaveKeys = game::SaveKeys;

namespace {

class BotShop : public uitest::UiGame {
protected:
    // Puts the bot on the pointer and runs until it has left the shop again (or `limit` passes);
    // true when it visited the shop.
    bool VisitWithTheBot(double limit = 30) {
        if (!bot_) {
            auto bot = std::make_unique<game::Autoplay>(engine());
            bot_ = bot.get();
            engine().service<platform::Input>().setBackend(std::move(bot));
        }
        bool visited = false;
        const double until = engine().time().now + limit;
        while (engine().time().now < until) {
            engine().step();
            const bool inShop = ui().ShownScreen() == "shop";
            visited = visited || inShop;
            if (visited && !inShop) return true;
            if (!Shown("StartMenu")) return visited;  // it went to play instead
        }
        return visited;
    }
    std::vector<int> Slots() {
        std::vector<int> out;
        for (int k = 0; k < 4; ++k) out.push_back(store().get(SaveKeys::Slot(k)));
        return out;
    }
    game::Autoplay* bot_ = nullptr;
};

TEST_F(BotShop, BuysTheCheapestGunTheBalancePaysForAndEquipsItWhileThereIsRoom) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> stored;
        int coinsAfter;
        std::vector<int> owned;  // guns 1 to 5
        std::vector<int> slots;
    };
    const Case cases[] = {
        {"an empty store: the shop's first coins buy the cheapest gun", {}, 850, {1, 0, 0, 0, 0}, {0, 1, 0, 0}},
        {"too few coins: it looks and leaves", {{"Coin", 100}}, 100, {0, 0, 0, 0, 0}, {0, 0, 0, 0}},
        {"the cheapest gun not owned",
         {{"Coin", 420}, {"Gun1", 1}, {"GunEquip1", 1}, {"Slot1", 1}, {"Gun3", 1}},
         170, {1, 1, 1, 0, 0}, {0, 1, 2, 0}},
        {"a full loadout: bought, not equipped",
         {{"Coin", 1000}, {"Gun1", 1}, {"Gun2", 1}, {"Gun3", 1}, {"GunEquip1", 1}, {"GunEquip2", 1}, {"GunEquip3", 1},
          {"Slot1", 1}, {"Slot2", 2}, {"Slot3", 3}},
         600, {1, 1, 1, 1, 0}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bot_ = nullptr;
        Start([&](platform::SettingsStore& s) {
            for (const auto& [key, value] : c.stored) s.set(key, value);
        });
        ASSERT_TRUE(VisitWithTheBot());
        EXPECT_TRUE(Shown("StartMenu")) << "back on the start menu";
        EXPECT_EQ(store().get(SaveKeys::Coin), c.coinsAfter);
        std::vector<int> owned;
        for (int g = 1; g <= 5; ++g) owned.push_back(store().get(SaveKeys::Gun(g)));
        EXPECT_EQ(owned, c.owned);
        EXPECT_EQ(Slots(), c.slots);
        EXPECT_EQ(store().get(SaveKeys::GunEquip(4)), 0);
    }
}

// What the bot has seen stays with it: the next level's start menu opens the shop only when the
// balance pays for a gun it saw and does not own.
TEST_F(BotShop, GoesBackOnlyWhenTheBalancePaysForAGunItSaw) {
    Start([](platform::SettingsStore& s) { s.set(SaveKeys::Coin, 100); });
    ASSERT_TRUE(VisitWithTheBot());
    EXPECT_EQ(store().get(SaveKeys::Coin), 100);

    ASSERT_TRUE(engine().loadSceneNow("main"));
    HandLevelData();
    gm().ShowCoinUI();
    EXPECT_FALSE(VisitWithTheBot(3)) << "100 coins pay for nothing it saw";

    store().set(SaveKeys::Coin, 260);
    ASSERT_TRUE(engine().loadSceneNow("main"));
    HandLevelData();
    gm().ShowCoinUI();
    ASSERT_TRUE(VisitWithTheBot());
    EXPECT_EQ(store().get(SaveKeys::Coin), 110);
    EXPECT_EQ(store().get(SaveKeys::Gun(1)), 1);
    EXPECT_EQ(store().get(SaveKeys::Slot(1)), 1);
}

}  // namespace
