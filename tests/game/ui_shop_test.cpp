// The shop screen in the main scene's UI (six offers, the fixture's catalogue of six guns): its
// set-up from the store, buying, the tip, equipping into the loadout and the order of the store
// writes, bad offers and saved guns outside the catalogue, and the weapon bar that follows.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/flow/SaveKeys.h"
#include "game/player/ShootController.h"
#include "game/ui/ShopItem.h"
#include "game/ui/ShopMenu.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/trace/TraceWriter.h"
#include "platform/trace/TracingStore.h"
#include "platform/ui/Image.h"
#include "support/ShippedData.h"
#include "ui_fixture.h"

using game::GAME_STATE;
namespace SaveKeys = game::SaveKeys;

namespace {

using Writes = std::vector<std::pair<std::string, int>>;

// Drives the shop through real taps and checks it from three sides: what the screen shows, what
// the store holds and, after StartTraced, the order in which the store was written. The helpers
// look objects up afresh at each call, so they stay valid after a scene reload.
class UiShop : public uitest::UiGame {
protected:
    // Starts with every store write traced to a file, so a test can read their order.
    template <class Prepare>
    void StartTraced(Prepare&& prepare) {
        traceFile_ = assets_ / "trace.jsonl";
        platform::EngineConfig config;
        config.assetsDir = assets_;
        // The engine is built by hand because the tracing store has to be in place after the
        // engine exists but before the scene loads and reads from it. The writes made by `prepare`
        // are therefore traced too; tests take a count first and pass it to StoreWrites to skip
        // them.
        engine_ = std::make_unique<platform::Engine>(config);
        auto& writer = engine_->service<platform::TraceWriter>();
        std::string problem;
        ASSERT_TRUE(writer.open(traceFile_, problem)) << problem;
        engine_->setStore(std::make_shared<platform::TracingStore>(std::make_shared<platform::MemoryStore>(), writer));
        prepare(engine_->store());
        ASSERT_TRUE(engine_->loadSceneNow("main")) << engine_->lastError();
        HandLevelData();
    }
    // The store writes traced so far, from the `from`-th on.
    Writes StoreWrites(std::size_t from = 0) const {
        // Reads the trace file from its start at each call and keeps the "store" events in file
        // order, so the index of a write stays the same between calls.
        Writes out;
        std::ifstream in(traceFile_);
        for (std::string line; std::getline(in, line);) {
            const platform::Json e = platform::Json::parse(line);
            if (e.at("type") == "store") out.emplace_back(e.at("key"), e.at("value"));
        }
        // The clamp keeps the erase inside the list: with 3 writes and `from` at 5, 3 are erased
        // and the result is empty.
        out.erase(out.begin(), out.begin() + static_cast<long>(std::min(from, out.size())));
        return out;
    }

    game::ShopMenu& shop() { return *ui().shopMenu->getComponent<game::ShopMenu>(); }
    game::ShopItem& Item(int i) { return *shop().itemList[static_cast<std::size_t>(i)]; }
    void OpenShop() { Tap("StartMenu/ShopButton"); }
    void Offer(int i) { Tap("ShopMenu/Offers/Offer" + std::to_string(i)); }
    void Buy() { Tap("ShopMenu/BuyButton"); }
    void EquipPress() { Tap("ShopMenu/EquipButton"); }
    // Which of the two swapping buttons shows, and what its label says.
    std::string Button() {
        // The two buttons should swap, so equal states mean the swap failed. The text returned
        // then matches no expected label, which makes the comparing test fail with a readable
        // message.
        const bool buy = Shown("ShopMenu/BuyButton");
        const bool equip = Shown("ShopMenu/EquipButton");
        if (buy == equip) return "both or neither";
        return buy ? "buy " + Text(shop().priceText) : "equip " + Text(shop().equipText);
    }
    std::vector<bool> Highlights() {
        std::vector<bool> out;
        // Shown looks at the whole parent chain, so a highlight inside a hidden offer or a closed
        // shop counts as false.
        for (int i = 0; i < 6; ++i) out.push_back(Shown("ShopMenu/Offers/Offer" + std::to_string(i) + "/Selected"));
        return out;
    }
    std::vector<int> Slots() {
        std::vector<int> out;
        // Reads one key more than the four places of the loadout, so a write past its end would
        // show up as a nonzero fifth entry.
        for (int k = 0; k <= 4; ++k) out.push_back(store().get(SaveKeys::Slot(k)));
        return out;
    }
    bool TipShown() { return shop().tipsText->isActiveAndEnabled(); }

    std::filesystem::path traceFile_;
};

// The shop's gift of coins is given only to an empty balance, so the start menu says it waits
// there before a bonus of a few coins could take its place; once given, the line is gone.
TEST_F(UiShop, TheStartMenuShowsTheWaitingGiftWhileTheBalanceIsEmpty) {
    for (int coins : {0, 100}) {
        SCOPED_TRACE(coins);
        Start([coins](platform::SettingsStore& s) { s.set(SaveKeys::Coin, coins); });
        EXPECT_EQ(Shown("StartMenu/Gift/Text"), coins == 0);
        if (coins != 0) continue;
        EXPECT_EQ(UiObject("StartMenu/Gift/Text").getComponent<platform::Label>()->text, "新玩家礼物：打开商店领取 1000 金币");
        Tap("StartMenu/ShopButton");
        Tap("ShopMenu/BackButton");
        EXPECT_EQ(store().get(SaveKeys::Coin), 1000);
        EXPECT_FALSE(Shown("StartMenu/Gift/Text"));
    }
}

TEST_F(UiShop, OpensFromTheStartMenuAndSetsItselfUpFromTheStore) {
    struct Case {
        int storedCoins;
        int shownCoins;
    };
    for (const Case c : {Case{0, 1000}, Case{1, 1}, Case{250, 250}}) {
        SCOPED_TRACE(c.storedCoins);
        Start([&](platform::SettingsStore& s) { s.set(SaveKeys::Coin, c.storedCoins); });
        EXPECT_FALSE(Shown("ShopMenu"));
        EXPECT_EQ(store().get(SaveKeys::Coin), c.storedCoins) << "nothing happens before the shop shows";
        OpenShop();
        ASSERT_TRUE(Shown("ShopMenu"));
        EXPECT_EQ(ui().ShownScreen(), "shop");
        EXPECT_EQ(store().get(SaveKeys::Coin), c.shownCoins);
        EXPECT_EQ(Text(shop().coinText), std::to_string(c.shownCoins));
        EXPECT_EQ(Highlights(), (std::vector<bool>{true, false, false, false, false, false}));
        EXPECT_EQ(Button(), "equip 已装备");
        EXPECT_EQ(Text(shop().slotText), "1/4");
        EXPECT_FALSE(TipShown());
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Item(i).icon->sprite, "sprites/gun" + std::to_string(i)) << "the catalogue gun's picture";

        Tap("ShopMenu/BackButton");
        EXPECT_FALSE(Shown("ShopMenu"));
        EXPECT_EQ(ui().ShownScreen(), "start");
    }
}

TEST_F(UiShop, SelectingShowsTheBuyButtonWithThePriceOrTheEquipButtonWithItsLabel) {
    Start([](platform::SettingsStore& s) {
        s.set(SaveKeys::Coin, 500);
        s.set(SaveKeys::Gun(2), 1);
        s.set(SaveKeys::Gun(3), 1);
        s.set(SaveKeys::GunEquip(3), 1);
        s.set(SaveKeys::Gun(4), 2);  // not exactly 1: not owned
        s.set(SaveKeys::Gun(0), 0);
    });
    OpenShop();
    struct Case {
        int offer;
        std::string button;
    };
    // The table is built after the start because Item needs a loaded scene. Reading the prices
    // from the offers keeps the expectations right when the scene's prices change.
    const Case cases[] = {
        {1, "buy " + std::to_string(Item(1).price)},
        {2, "equip 装备"},
        {3, "equip 已装备"},
        {4, "buy " + std::to_string(Item(4).price)},
        {0, "equip 已装备"},  // the starting gun, whatever its keys hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        Offer(c.offer);
        EXPECT_EQ(shop().currentGunIndex, c.offer);
        EXPECT_EQ(Button(), c.button);
        // Comparing the whole row also proves that the previous offer's highlight went out, not
        // just that the new one came on.
        std::vector<bool> highlight(6, false);
        highlight[static_cast<std::size_t>(c.offer)] = true;
        EXPECT_EQ(Highlights(), highlight);
    }
    // Prices rise along the row.
    for (int i = 2; i < 6; ++i) EXPECT_GT(Item(i).price, Item(i - 1).price);
}

// Every offer says on itself what it is to the player, kept true as guns are bought and equipped,
// and what its gun does, from the catalogue gun the offer names.
TEST_F(UiShop, EachOfferShowsItsPriceOrOwnedOrEquippedAndWhatItsGunDoes) {
    Start([](platform::SettingsStore& s) {
        s.set(SaveKeys::Coin, 5000);
        s.set(SaveKeys::Gun(2), 1);
        s.set(SaveKeys::Gun(3), 1);
        s.set(SaveKeys::GunEquip(3), 1);
        s.set(SaveKeys::Gun(4), 2);  // not exactly 1: not owned
        s.set(SaveKeys::Gun(0), 0);  // the starting gun, whatever its keys hold
    });
    OpenShop();
    const auto marks = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < 6; ++i) out.push_back(Text(Item(i).markText));
        return out;
    };
    const auto price = [&](int i) { return std::to_string(Item(i).price) + " 金币"; };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> marks;
    };
    const std::vector<Step> steps = {
        {"opened", [] {}, {"已装备", price(1), "已拥有", "已装备", price(4), price(5)}},
        {"bought 1", [&] { Offer(1), Buy(); }, {"已装备", "已拥有", "已拥有", "已装备", price(4), price(5)}},
        {"equipped 1", [&] { EquipPress(); }, {"已装备", "已装备", "已拥有", "已装备", price(4), price(5)}},
        {"took 1 out", [&] { EquipPress(); }, {"已装备", "已拥有", "已拥有", "已装备", price(4), price(5)}},
        {"selected 4", [&] { Offer(4); }, {"已装备", "已拥有", "已拥有", "已装备", price(4), price(5)}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(marks(), s.marks) << s.what;
    }
    // Gun 1: 20 a shot at 0.75 times the countdown's speed, 7.5 shots a second.
    EXPECT_EQ(Text(Item(1).statsText), "秒伤 150 · 射速 7.5/秒");
    EXPECT_EQ(Text(Item(1).descriptionText), "连发步枪，中距离压住敌人");
    EXPECT_EQ(Text(Item(2).statsText), "秒伤 0 · 射速 10/秒");
    EXPECT_EQ(Text(Item(2).descriptionText), "");
    EXPECT_EQ(Button(), "buy " + std::to_string(Item(4).price)) << "the buttons stay as they were";
}

TEST_F(UiShop, StatsLineShowsWholeRatesWithoutAFractionOthersWithOneDigit) {
    Start();
    platform::Label& label = *Item(1).statsText;
    struct Case {
        float damagePerSecond, shotsPerSecond;
        const char* line;
    };
    const Case cases[] = {
        {120, 5, "秒伤 120 · 射速 5/秒"},
        {150, 7.5f, "秒伤 150 · 射速 7.5/秒"},
        {299.6f, 0.999f, "秒伤 300 · 射速 1/秒"},
        {42.4f, 1.26f, "秒伤 42 · 射速 1.3/秒"},
        {0, 0, "秒伤 0 · 射速 0/秒"},
    };
    for (const Case& c : cases) {
        game::ShopMenu::ShowStatsLine(label, c.damagePerSecond, c.shotsPerSecond);
        EXPECT_EQ(label.text, c.line) << c.line;
    }
}

TEST_F(UiShop, BuyingTakesThePriceOrShowsTheTipAndChangesNothing) {
    struct Case {
        const char* what;
        int coinsLessPrice;  // the stored balance minus the offer's price
        int equipMark;       // "GunEquip1" before
        int owned;
        const char* button;
        bool tip;
    };
    // With a price of 100, the rows start with 100, 99 and 110 coins and end with 0, 99 and 10.
    // The last row has its equip mark set before the gun is owned, so the purchase goes straight
    // to the "equipped" label.
    const Case cases[] = {
        {"exactly the price", 0, 0, 1, "equip 装备", false},
        {"one coin short", -1, 0, 0, "buy ", true},
        {"a mark left by an older store", 10, 1, 1, "equip 已装备", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartTraced([](platform::SettingsStore&) {});
        // The price comes from the scene's offer; the balance is set before the shop's creation.
        const int price = Item(1).price;
        store().set(SaveKeys::Coin, price + c.coinsLessPrice);
        store().set(SaveKeys::GunEquip(1), c.equipMark);
        OpenShop();
        Offer(1);
        // The balance and mark set above are traced as well; counting the writes here leaves just
        // those that the purchase makes.
        const std::size_t before = StoreWrites().size();
        Buy();
        // After a purchase, what remains is exactly the surplus over the price; after a refusal,
        // the balance is the one set above.
        const int expectCoins = c.owned ? c.coinsLessPrice : price + c.coinsLessPrice;
        EXPECT_EQ(store().get(SaveKeys::Coin), expectCoins);
        EXPECT_EQ(Text(shop().coinText), std::to_string(expectCoins));
        EXPECT_EQ(store().get(SaveKeys::Gun(1)), c.owned);
        EXPECT_EQ(store().get(SaveKeys::GunEquip(1)), c.equipMark) << "buying does not equip";
        EXPECT_EQ(Button(), c.owned ? std::string(c.button) : c.button + std::to_string(price));
        EXPECT_EQ(TipShown(), c.tip);
        // The coins are written before the gun's key, and a refused purchase writes nothing at
        // all, not even the unchanged balance.
        const Writes expected = c.owned ? Writes{{"Coin", expectCoins}, {"Gun1", 1}} : Writes{};
        EXPECT_EQ(StoreWrites(before), expected);
        EXPECT_EQ(Slots(), (std::vector<int>{0, 0, 0, 0, 0}));
        if (!c.tip) continue;
        // The tap has already used three frames, so this lands near 0.4 s, before the half second
        // is up; the next 0.2 s goes past it.
        engine().runFor(0.35);
        EXPECT_TRUE(TipShown()) << "the tip shows for half a second";
        engine().runFor(0.2);
        EXPECT_FALSE(TipShown());
        EXPECT_EQ(Button(), "buy " + std::to_string(price));
    }
}

// Each failed press schedules its own hiding; the first one due hides the tip.
TEST_F(UiShop, TheFirstDueHidingEndsTheTipOfTwoQuickPresses) {
    Start([](platform::SettingsStore& s) { s.set(SaveKeys::Coin, 10); });
    OpenShop();
    Offer(5);
    Buy();
    engine().runFor(0.2);
    Buy();
    EXPECT_TRUE(TipShown());
    engine().runFor(0.25);  // half a second after the first press, 0.3 s after the second
    EXPECT_FALSE(TipShown());
    // This runs past the moment when the second press's own hiding falls due, which must leave the
    // hidden tip as it is.
    engine().runFor(0.4);
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(store().get(SaveKeys::Coin), 10);
    EXPECT_EQ(store().get(SaveKeys::Gun(5)), 0);
}

TEST_F(UiShop, EquippingFillsTheLoadoutUpToFourAndAFifthPressChangesNothing) {
    // The guns are owned but carry no equip marks, and no slot is stored, so the loadout starts as
    // the starting gun alone, "1/4".
    StartTraced([](platform::SettingsStore& s) {
        for (int i = 1; i <= 5; ++i) s.set(SaveKeys::Gun(i), 1);
    });
    OpenShop();
    struct Step {
        int offer;
        Writes writes;
        const char* count;
        const char* button;
    };
    // The steps build on one another in one shop. Each equip writes the gun's mark first and then
    // the whole loadout from "Slot0" on: pressing for gun 5 turns {0, 2} into {0, 2, 5}, hence one
    // mark and three slots.
    const Step steps[] = {
        {2, {{"GunEquip2", 1}, {"Slot0", 0}, {"Slot1", 2}}, "2/4", "equip 已装备"},
        {5, {{"GunEquip5", 1}, {"Slot0", 0}, {"Slot1", 2}, {"Slot2", 5}}, "3/4", "equip 已装备"},
        {1, {{"GunEquip1", 1}, {"Slot0", 0}, {"Slot1", 2}, {"Slot2", 5}, {"Slot3", 1}}, "4/4", "equip 已装备"},
        // Full: nothing changes, though the loadout is written again as it stands.
        {3, {{"Slot0", 0}, {"Slot1", 2}, {"Slot2", 5}, {"Slot3", 1}}, "4/4", "equip 装备"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.offer);
        Offer(s.offer);
        const std::size_t before = StoreWrites().size();
        EquipPress();
        EXPECT_EQ(StoreWrites(before), s.writes);
        EXPECT_EQ(Text(shop().slotText), s.count);
        EXPECT_EQ(Button(), s.button);
    }
    EXPECT_EQ(Slots(), (std::vector<int>{0, 2, 5, 1, 0}));
    // The refused gun must not be marked as equipped, or its label and the loadout would disagree.
    EXPECT_EQ(store().get(SaveKeys::GunEquip(3)), 0);
}

TEST_F(UiShop, TakingAGunOutClearsTheLastKeyFirstThenSavesTheShorterLoadout) {
    struct Case {
        std::vector<int> loadout;  // "Slot0" to "Slot3"
        int offer;                 // the gun taken out
        Writes writes;
        const char* count;
        std::vector<int> slots;
    };
    // Saving writes as many keys as the loadout has guns, so a shorter one would leave its old
    // last key behind. Taking 5 out of {0, 2, 5, 4} first clears "Slot3" and then writes 0, 2, 4
    // to the first three; without the clearing, gun 4 would stay stored twice.
    const Case cases[] = {
        {{0, 2, 5, 4}, 5, {{"GunEquip5", 0}, {"Slot3", 0}, {"Slot0", 0}, {"Slot1", 2}, {"Slot2", 4}}, "3/4", {0, 2, 4, 0, 0}},
        {{0, 2, 5, 4}, 4, {{"GunEquip4", 0}, {"Slot3", 0}, {"Slot0", 0}, {"Slot1", 2}, {"Slot2", 5}}, "3/4", {0, 2, 5, 0, 0}},
        {{0, 2, 0, 0}, 2, {{"GunEquip2", 0}, {"Slot1", 0}, {"Slot0", 0}}, "1/4", {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        StartTraced([&](platform::SettingsStore& s) {
            for (int k = 0; k < 4; ++k) s.set(SaveKeys::Slot(k), c.loadout[static_cast<std::size_t>(k)]);
            // Zeros are skipped: in "Slot0" they mean the starting gun, which needs no keys to be
            // owned, and further on an empty place, as in the {0, 2, 0, 0} case.
            for (int g : c.loadout)
                if (g != 0) {
                    s.set(SaveKeys::Gun(g), 1);
                    s.set(SaveKeys::GunEquip(g), 1);
                }
        });
        OpenShop();
        Offer(c.offer);
        EXPECT_EQ(Button(), "equip 已装备");
        const std::size_t before = StoreWrites().size();
        EquipPress();
        EXPECT_EQ(StoreWrites(before), c.writes);
        EXPECT_EQ(Text(shop().slotText), c.count);
        EXPECT_EQ(Button(), "equip 装备");
        EXPECT_EQ(Slots(), c.slots);
    }
}

TEST_F(UiShop, EquipOnTheStartingGunDoesNothingUnlessTheLoadoutIsFull) {
    StartTraced([](platform::SettingsStore& s) {
        s.set(SaveKeys::Gun(2), 1);
        s.set(SaveKeys::GunEquip(2), 1);
        s.set(SaveKeys::Slot(1), 2);
    });
    OpenShop();
    // The shop opens with offer 0 selected, so another offer is picked first to make the return to
    // it a real change of selection.
    Offer(3);
    Offer(0);
    const std::size_t before = StoreWrites().size();
    EquipPress();
    // Unlike a press on an unequipped gun with a full loadout, this one does not even save the
    // loadout again.
    EXPECT_EQ(StoreWrites(before), Writes{});
    EXPECT_EQ(Text(shop().slotText), "2/4");
    EXPECT_EQ(Button(), "equip 已装备");
    EXPECT_EQ(shop().gunSlotData, (std::vector<int>{0, 2}));
}

TEST_F(UiShop, ForcedEquipSkipsTheGuardAndTheSaving) {
    Start([](platform::SettingsStore& s) { s.set(SaveKeys::Gun(4), 1); });
    OpenShop();
    Offer(4);
    // Called directly rather than through the button. It writes the gun's mark and adds the gun to
    // the loadout in memory, but leaves the slot keys alone.
    shop().ForceEquip();
    EXPECT_EQ(store().get(SaveKeys::GunEquip(4)), 1);
    EXPECT_EQ(Text(shop().slotText), "2/4");
    EXPECT_EQ(Button(), "equip 已装备");
    EXPECT_EQ(Slots(), (std::vector<int>{0, 0, 0, 0, 0})) << "the loadout is not saved";
    Offer(0);
    shop().ForceEquip();
    // Without the guard the starting gun is added a second time, so {0, 4} grows to {0, 4, 0} and
    // the duplicate counts towards the four places.
    EXPECT_EQ(shop().gunSlotData, (std::vector<int>{0, 4, 0}));
    EXPECT_EQ(Text(shop().slotText), "3/4");
}

// The shop sets up once per scene: a balance spent to 0 stays 0 until the next scene's shop.
TEST_F(UiShop, SpendingDownToZeroGivesTheStartingCoinsAgainInTheNextScene) {
    // The store is filled before a scene exists, so the price is taken from the shipped data; the
    // assertion further down checks that the scene's offer agrees with it.
    const int price = shipped::ShopPrices().at(1);
    Start([&](platform::SettingsStore& s) { s.set(SaveKeys::Coin, price); });
    gm().ShowCoinUI();  // as the start-up of a loaded level does
    OpenShop();
    Offer(1);
    ASSERT_EQ(Item(1).price, price);
    Buy();
    EXPECT_EQ(store().get(SaveKeys::Coin), 0);
    EXPECT_EQ(Text(hud().coinText), std::to_string(price)) << "the HUD under the shop is not refreshed yet";
    Tap("ShopMenu/BackButton");
    EXPECT_EQ(Text(hud().coinText), "0") << "leaving the shop shows the balance on the HUD";
    OpenShop();
    EXPECT_EQ(Text(shop().coinText), "0");
    EXPECT_EQ(Highlights()[1], true) << "the same shop, as it was left";
    EXPECT_EQ(store().get(SaveKeys::Coin), 0);

    // Loading the scene in the same engine keeps the store, so the purchase survives while the
    // shop object is new and sets itself up again. The new flow controller needs the fixture's
    // level data handed over once more.
    ASSERT_TRUE(engine().loadSceneNow("main"));
    HandLevelData();
    OpenShop();
    EXPECT_EQ(store().get(SaveKeys::Coin), 1000);
    EXPECT_EQ(Button(), "equip 已装备");
    Offer(1);
    EXPECT_EQ(Button(), "equip 装备") << "the purchase was kept";
}

// Another game on the same data buys the gun while this shop still offers it: the buy here
// finds it owned and takes no second price.
TEST_F(UiShop, AGunBoughtMeanwhileByAnotherGameIsNotPaidTwice) {
    Start([](platform::SettingsStore& s) { s.set(SaveKeys::Coin, 2000); });
    OpenShop();
    Offer(1);
    ASSERT_EQ(Button(), "buy 500");
    store().update([](platform::StoreTransaction& other) {
        other.add(SaveKeys::Coin, -500);
        other.set(SaveKeys::Gun(1), 1);
    });
    Buy();
    EXPECT_EQ(store().get(SaveKeys::Coin), 1500);
    EXPECT_EQ(Button(), "equip 装备");
    EXPECT_EQ(Text(shop().coinText), "1500");
    EXPECT_FALSE(TipShown());
}

// A purchase the store could not save did not happen: the offer stays for sale at its price.
TEST_F(UiShop, APurchaseThatWasNotSavedIsNoPurchase) {
    const auto unsaving = std::make_shared<uitest::UnsavingStore>(uitest::UnsavingStore::Values{{std::string(SaveKeys::Coin), 2000}});
    Start([&](platform::SettingsStore&) { engine().setStore(unsaving); });
    OpenShop();
    Offer(1);
    Buy();
    EXPECT_EQ(Button(), "buy 500");
    EXPECT_EQ(Text(shop().coinText), "2000");
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(store().get(SaveKeys::Gun(1)), 0);
    EXPECT_EQ(store().unsavedWrites(), 2) << "the price and the gun";
}

TEST_F(UiShop, AnOfferThatNamesNoCatalogueGunIsNotOffered) {
    Start([](platform::SettingsStore& s) { s.set(SaveKeys::Coin, 2000); });
    platform::CaptureLog log(engine().log());
    // The offer has to be spoiled before the shop is first shown, since the set-up that checks it
    // runs then; the log capture is already in place to catch its line.
    Item(3).index = 9;
    OpenShop();
    std::size_t lines = 0;
    for (const auto& l : log.lines()) lines += l.find("offer 3 names gun 9") != std::string::npos;
    EXPECT_EQ(lines, 1u) << "one line at set-up";
    EXPECT_FALSE(Shown("ShopMenu/Offers/Offer3"));
    EXPECT_TRUE(Shown("ShopMenu/Offers/Offer4"));
    Offer(3);  // the tap finds nothing to press
    // The calls go straight to the shop because a hidden offer cannot be tapped. Offer 3 exists
    // but was withdrawn and 17 lies beyond the row; both must leave the selection on 0.
    shop().SelectGun(3);
    shop().SelectGun(17);
    EXPECT_EQ(shop().currentGunIndex, 0);
    EXPECT_TRUE(log.contains("SelectGun(17) names no offer"));
    shop().UnlockGun();
    shop().EquipGun();
    // Asking whether the key exists is stricter than reading it: a 0 written for gun 9 would fail
    // here as well.
    EXPECT_FALSE(store().has(SaveKeys::Gun(9)));
    EXPECT_FALSE(store().has(SaveKeys::GunEquip(9)));
    EXPECT_EQ(store().get(SaveKeys::Coin), 2000);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 0, 0, 0, 0}));
}

// Loadout 0, 2, 5 equipped in the shop: three bar items (2, 5, 0) at every close, the first armed.
TEST_F(UiShop, TheWeaponBarShowsWhatTheShopEquippedAfterEveryClose) {
    Start([](platform::SettingsStore& s) { s.set(SaveKeys::Coin, 2000); });
    OpenShop();
    for (int offer : {2, 5}) {
        Offer(offer);
        Buy();
        EquipPress();
    }
    Tap("ShopMenu/BackButton");
    ui().ShowStartMenu(false);
    const auto icons = [this] {
        std::vector<std::string> out;
        for (const auto& slot : hud().weaponSlotList)
            if (slot.item->activeSelf()) out.push_back(slot.icon->sprite);
        return out;
    };
    const auto selected = [this] {
        std::vector<bool> out;
        for (const auto& slot : hud().weaponSlotList) out.push_back(slot.selectedObj->activeSelf());
        return out;
    };
    for (int close = 0; close < 4; ++close) {
        SCOPED_TRACE(close);
        gm().SetState(GAME_STATE::SUPPLY);
        hud().ShowSupply(true);
        Tap("GameMenu/SupplyPanel/CloseButton");
        EXPECT_EQ(icons(), (std::vector<std::string>{"sprites/gun2", "sprites/gun5", "sprites/gun0"}));
        EXPECT_EQ(selected(), (std::vector<bool>{true, false, false, false}));
        EXPECT_EQ(player().shootController->activeWeapon, 2);
        Tap("GameMenu/ItemRoot/Item2");
        EXPECT_EQ(player().shootController->activeWeapon, 0);
    }
}

// A saved loadout naming a gun the catalogue lacks (damaged, or from an older game): the bar
// item holds gun 0 with one log line, and the stored id survives the shop's next save.
TEST_F(UiShop, ASavedGunOutsideTheCatalogueIsArmedAsGunZeroAndKept) {
    Start([](platform::SettingsStore& s) {
        s.set(SaveKeys::Slot(1), 9);
        s.set(SaveKeys::Slot(2), 2);
        s.set(SaveKeys::Gun(3), 1);
    });
    platform::CaptureLog log(engine().log());
    ui().ShowStartMenu(false);
    gm().SetState(GAME_STATE::SUPPLY);
    hud().ShowSupply(true);
    Tap("GameMenu/SupplyPanel/CloseButton");
    // (The fixture's guns have no muzzle point, which costs lines of their own.)
    std::size_t lines = 0;
    for (const auto& l : log.lines()) lines += l.find("gun 9") != std::string::npos || l.find("id 9") != std::string::npos;
    EXPECT_EQ(lines, 1u) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.contains("the saved loadout names gun 9"));
    std::vector<int> bar;
    for (const auto& slot : hud().weaponSlotList)
        if (slot.item->activeSelf()) bar.push_back(slot.index);
    EXPECT_EQ(bar, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(player().shootController->activeWeapon, 0);
    EXPECT_EQ(gm().currentGameState, GAME_STATE::COVER);

    ui().ShowStartMenu(true);
    OpenShop();
    EXPECT_EQ(Text(shop().slotText), "3/4");
    Offer(3);
    EquipPress();
    EXPECT_EQ(Slots(), (std::vector<int>{0, 9, 2, 3, 0})) << "nothing stored is lost";
}

}  // namespace
