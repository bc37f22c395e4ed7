// The autoplay on fixture screens: its taps go through the real pointer path (press and release
// over the control, seen by the input and the button), it leaves covered controls alone, and its
// report counts from the game's events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/bot/Autoplay.h"
#include "game/flow/SaveKeys.h"
#include "game/trace/EventBus.h"
#include "game/trace/Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

using namespace game;
using platform::Vec2;

namespace {

// Sits on the same object as its Button and counts how often the button's action ran, so a tap
// registers here only after passing through the input and the button.
class TapCounter : public platform::Component {
public:
    int taps = 0;
    void Tap() { ++taps; }
};

// Watches the pointer each frame the way a game component would.
class PointerWatch : public platform::Component {
public:
    int downs = 0, ups = 0;
    Vec2 lastDown{0.f};
    void onUpdate() override {
        const auto& in = engine().service<platform::Input>();
        // Press and release are tested independently, so a tap that begins and ends within one
        // frame still counts once in each total.
        if (in.pointerDown()) {
            ++downs;
            lastDown = in.pointerPosition();
        }
        if (in.pointerUp()) ++ups;
    }
};

// Builds a canvas with one start-menu control on a bare engine and makes the bot the pointer
// backend, so that stepping the engine is all a test needs to let it play.
class BotScreens : public ::testing::Test {
protected:
    BotScreens() {
        canvas = &engine.scene().createObject("Canvas");
        canvas->addComponent<platform::Canvas>();
        menu = &engine.scene().createObject("StartMenu", &canvas->transform());
        play = &control(*menu, "PlayButton", {300, 200}, {100, 500});
        engine.scene().createObject("Watch").addComponent<PointerWatch>();
        auto bot = std::make_unique<Autoplay>(engine);
        // The raw pointer is taken before the move hands ownership to the input, and the tests
        // read the bot's settings and report through it.
        autoplay = bot.get();
        engine.service<platform::Input>().setBackend(std::move(bot));
    }

    TapCounter& control(platform::SceneObject& parent, const char* name, Vec2 size, Vec2 offset) {
        platform::SceneObject& b = engine.scene().createObject(name, &parent.transform());
        auto& rect = b.addComponent<platform::UiRect>();
        rect.size = size;
        rect.offset = offset;
        b.addComponent<platform::Image>();
        auto& button = b.addComponent<platform::Button>();
        auto& counter = b.addComponent<TapCounter>();
        button.action.target = counter;
        // The cast holds because the action's target, set just above, is the TapCounter of this
        // same object.
        button.action.call = [](platform::Component& c) { static_cast<TapCounter&>(c).Tap(); };
        return counter;
    }

    PointerWatch& watch() { return *engine.scene().findByName("Watch")->getComponent<PointerWatch>(); }

    // The pointers below refer to objects reached through this engine, so they are of use only
    // while it lives; hiding an object with setActive keeps them valid.
    platform::Engine engine;
    platform::SceneObject* canvas = nullptr;
    platform::SceneObject* menu = nullptr;
    TapCounter* play = nullptr;
    Autoplay* autoplay = nullptr;
};

}  // namespace

TEST_F(BotScreens, TapsTheShowingControlThroughThePointerOnce) {
    const double reaction = autoplay->brain().settings().reactionSeconds;
    // Stops 0.05 s short of the reaction time; the 0.1 s run below then ends 0.05 s past it, too
    // soon for a second tap.
    engine.runFor(reaction - 0.05);
    EXPECT_EQ(play->taps, 0) << "a person takes a moment";
    engine.runFor(0.1);
    EXPECT_EQ(play->taps, 1);
    EXPECT_EQ(watch().downs, 1);
    EXPECT_EQ(watch().ups, 1) << "pressed and released";
    const auto rect = play->object().getComponent<platform::UiRect>()->screenRect();
    EXPECT_EQ(watch().lastDown, rect.center());

    // The control goes away after the tap, as the start menu does: no more taps.
    menu->setActive(false);
    engine.runFor(2);
    EXPECT_EQ(play->taps, 1);
    EXPECT_EQ(watch().downs, 1);
}

TEST_F(BotScreens, TriesAgainWhileTheControlStillShows) {
    // Taps fall due after one, two and three pauses; the extra 0.05 s absorbs frame rounding
    // without reaching a fourth.
    engine.runFor(3 * autoplay->brain().settings().reactionSeconds + 0.05);
    EXPECT_EQ(play->taps, 3) << "one tap per reaction pause while the menu stays";
}

TEST_F(BotScreens, LeavesAControlAloneWhileSomethingCoversIt) {
    // A panel with its own button over the play control: a finger would hit the panel.
    platform::SceneObject& panel = engine.scene().createObject("Popup", &canvas->transform());
    // Same offset as the play control but 600 x 600 against 300 x 200, so it covers that control
    // completely.
    TapCounter& popup = control(panel, "Ok", {600, 600}, {100, 500});
    engine.runFor(1);
    EXPECT_EQ(play->taps, 0);
    EXPECT_EQ(popup.taps, 0) << "the bot only taps the controls it plays with";
    EXPECT_EQ(watch().downs, 0);
    panel.setActive(false);
    engine.runFor(1);
    EXPECT_GE(play->taps, 1);
}

TEST_F(BotScreens, AResultScreenComesBeforeTheStartMenu) {
    platform::SceneObject& win = engine.scene().createObject("GameWin", &canvas->transform());
    // Placed well apart from the play control, so the order of choice is tested here and not
    // covering.
    TapCounter& next = control(win, "NextButton", {300, 200}, {-200, -500});
    engine.runFor(autoplay->brain().settings().reactionSeconds + 0.05);
    EXPECT_EQ(next.taps, 1);
    EXPECT_EQ(play->taps, 0);
}

TEST_F(BotScreens, ReportCountsFromGameEventsAndReadsTheCoinsAfterTheResult) {
    menu->setActive(false);
    engine.store().set(SaveKeys::Coin, 40);
    // Half a second passes before the level loads; the expected 1.0 s and 60 frames show that
    // counting starts at the LevelLoaded event.
    engine.runFor(0.5);
    raise(engine, events::LevelLoaded{"main", 2});
    engine.runFor(1);
    raise(engine, events::Shot{.gun = 0, .hit = true});
    raise(engine, events::Shot{.gun = 0, .hit = false});
    raise(engine, events::PlayerHit{.damage = 7.5f});
    raise(engine, events::EnemyDead{.enemy = "Soldier", .segment = 0, .left = 0});
    raise(engine, events::Screen{"win"});
    engine.store().set(SaveKeys::Coin, 140);  // the reward lands in the same step as the screen
    EXPECT_EQ(autoplay->results(), 0) << "settled on the next frame";
    // This step settles the result but is not counted in it: the frames stay at 60, not 61.
    engine.step();
    ASSERT_EQ(autoplay->results(), 1);
    const LevelResult& r = autoplay->report().results()[0];
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.outcome, "win");
    EXPECT_NEAR(r.seconds, 1.0, 1e-6);
    EXPECT_EQ(r.frames, 60);
    EXPECT_EQ(r.shots, 2);
    EXPECT_EQ(r.hits, 1);
    EXPECT_EQ(r.kills, 1);
    EXPECT_DOUBLE_EQ(r.damageTaken, 7.5);
    // 140 and not the 40 stored at the start, so the balance was read after the reward.
    EXPECT_EQ(r.coinsAfter, 140);
}
