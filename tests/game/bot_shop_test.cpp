// The autoplay on the real shop screen (the main scene's UI with the fixture's small game): on
// the start menu it opens the shop when it has never looked or the balance pays for a gun it
// does not own, buys the cheapest such gun, equips it (a full loadout gives up the cheapest gun
// the bot paid for, when the new one is dearer) and goes back. Prices are the scene's.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/bot/Autoplay.h"
#include "game/flow/SaveKeys.h"
#include "game/ui/ShopMenu.h"
#include "platform/core/Input.h"
#include "support/ShippedData.h"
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
    // Runs the scene again, as the next level's start menu does.
    void NextLevelStart() {
        ASSERT_TRUE(engine().loadSceneNow("main"));
        HandLevelData();
        gm().ShowCoinUI();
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
    const std::map<int, int> price = shipped::ShopPrices();
    const int start = game::ShopMenu::kStartingCoins;
    ASSERT_LT(price.at(1), price.at(2));
    ASSERT_LT(price.at(2), price.at(3));
    const Case cases[] = {
        {"an empty store: the shop's first coins buy the cheapest gun", {}, start - price.at(1), {1, 0, 0, 0, 0}, {0, 1, 0, 0}},
        {"too few coins: it looks and leaves", {{"Coin", price.at(1) - 1}}, price.at(1) - 1, {0, 0, 0, 0, 0}, {0, 0, 0, 0}},
        {"the cheapest gun not owned",
         {{"Coin", price.at(2) + 20}, {"Gun1", 1}, {"GunEquip1", 1}, {"Slot1", 1}, {"Gun3", 1}},
         20, {1, 1, 1, 0, 0}, {0, 1, 2, 0}},
        {"a full loadout of guns it never saw priced: bought, not equipped",
         {{"Coin", price.at(4) + 30}, {"Gun1", 1}, {"Gun2", 1}, {"Gun3", 1}, {"GunEquip1", 1}, {"GunEquip2", 1},
          {"GunEquip3", 1}, {"Slot1", 1}, {"Slot2", 2}, {"Slot3", 3}},
         30, {1, 1, 1, 1, 0}, {0, 1, 2, 3}},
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

// Guns it paid for itself: the fourth finds the loadout full and takes the place of the cheapest,
// which stays owned; the weapon bar then shows the dearest three.
TEST_F(BotShop, AFullLoadoutGivesUpTheCheapestGunItPaidForToADearerOne) {
    const std::map<int, int> price = shipped::ShopPrices();
    const int enough = price.at(1) + price.at(2) + price.at(3) + price.at(4);
    Start([&](platform::SettingsStore& s) { s.set(SaveKeys::Coin, enough + 40); });
    for (int gun = 1; gun <= 4; ++gun) {
        SCOPED_TRACE(gun);
        if (gun > 1) NextLevelStart();
        ASSERT_TRUE(VisitWithTheBot());
        EXPECT_EQ(store().get(SaveKeys::Gun(gun)), 1);
    }
    EXPECT_EQ(store().get(SaveKeys::Coin), 40);
    EXPECT_EQ(store().get(SaveKeys::GunEquip(1)), 0) << "taken out";
    EXPECT_EQ(store().get(SaveKeys::Gun(1)), 1) << "still owned";
    EXPECT_EQ(store().get(SaveKeys::GunEquip(4)), 1);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 2, 3, 4}));
}

// What the bot has seen stays with it: the next level's start menu opens the shop only when the
// balance pays for a gun it saw and does not own.
TEST_F(BotShop, GoesBackOnlyWhenTheBalancePaysForAGunItSaw) {
    Start([](platform::SettingsStore& s) { s.set(SaveKeys::Coin, 100); });
    ASSERT_TRUE(VisitWithTheBot());
    EXPECT_EQ(store().get(SaveKeys::Coin), 100);

    NextLevelStart();
    EXPECT_FALSE(VisitWithTheBot(3)) << "100 coins pay for nothing it saw";

    const int gun1 = shipped::ShopPrices().at(1);
    store().set(SaveKeys::Coin, gun1 + 10);
    NextLevelStart();
    ASSERT_TRUE(VisitWithTheBot());
    EXPECT_EQ(store().get(SaveKeys::Coin), 10);
    EXPECT_EQ(store().get(SaveKeys::Gun(1)), 1);
    EXPECT_EQ(store().get(SaveKeys::Slot(1)), 1);
}

}  // namespace
