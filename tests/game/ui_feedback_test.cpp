// The HUD's short-lived marks: the hit marker, the red edge flash and the level's title card, each
// shown by what the game does and hidden after its time, as the "ui" trace events tell.
#include <functional>
#include <string>
#include <vector>

#include "game/enemies/HitReceiver.h"
#include "game/flow/SaveKeys.h"
#include "game/player/ShotReport.h"
#include "game/trace/Trace.h"
#include "game/ui/EdgeMarks.h"
#include "game/ui/HudFeedback.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"
#include "ui_fixture.h"

namespace SaveKeys = game::SaveKeys;

namespace {

// Something that takes damage: counts the hits it is sent.
class CountingTarget : public platform::Component, public game::HitReceiver {
public:
    int hits = 0;
    void HitCallback(const game::DamageInfo&) override { ++hits; }
};

class UiFeedback : public uitest::UiGame {
protected:
    void StartOnLevel3() {
        Start([](platform::SettingsStore& s) { s.set(SaveKeys::CurrentLevel, 3); });
        // The listener is added after Start has loaded the scene, so events traced during the load
        // are not recorded. It belongs to one engine, so each fresh start has to add it again.
        game::addTraceListener(engine(), {"ui"}, [this](std::string_view, const nlohmann::json& e) {
            const std::string path = e["path"];
            // The prefix is 16 characters long, so "Canvas/Feedback/HitMarker" is kept as
            // "HitMarker"; events for UI objects elsewhere are dropped.
            if (path.starts_with("Canvas/Feedback/")) shown.emplace_back(path.substr(16), e["shown"].get<bool>());
        });
    }

    // A box to shoot at, with a damage taker on it or not.
    platform::Collider& Box(bool takesDamage) {
        platform::SceneObject& box = engine().scene().createObject(takesDamage ? "Target" : "Crate");
        if (takesDamage) box.addComponent<CountingTarget>();
        return box.addComponent<platform::BoxCollider>();
    }

    int Shoot(platform::Collider* at) {
        if (!at) return game::ReportShotThenHit(engine(), 0, 10, nullptr);
        const game::DamageInfo info({0, 0, 0}, {0, 0, 1}, 10, platform::Ref<platform::Collider>(at), {});
        return game::ReportShotThenHit(engine(), 0, 10, &info);
    }

    std::vector<std::pair<std::string, bool>> shown;  // the marks' "ui" events: name, shown
};

TEST_F(UiFeedback, EachMarkShowsOnItsCueAndHidesAfterItsTime) {
    struct Case {
        const char* mark;
        double seconds;
        std::function<void()> cue;
    };
    const std::vector<Case> cases = {
        {"HitMarker", 0.15, [this] { EXPECT_EQ(Shoot(&Box(true)), 1); }},
        {"HurtFlash", 0.3, [this] { gm().AddDamageToPlayer(5); }},
        {"TitleCard", 1.5, [this] { gm().TapToPlay(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        // `shown` lives as long as the test, not the engine, so the previous case's events must go
        // before the next start.
        shown.clear();
        StartOnLevel3();
        engine().runFrames(2);
        for (const char* mark : {"HitMarker", "HurtFlash", "TitleCard"}) EXPECT_FALSE(Shown(std::string("Feedback/") + mark));

        c.cue();
        engine().runFrames(1);
        EXPECT_TRUE(Shown(std::string("Feedback/") + c.mark));
        // For the hit marker this makes one frame plus 0.1 s, short of its 0.15 s; the further 0.1
        // s below takes it past 0.2 s.
        engine().runFor(c.seconds - 0.05);
        EXPECT_TRUE(Shown(std::string("Feedback/") + c.mark)) << "still up just before its time";
        engine().runFor(0.1);
        EXPECT_FALSE(Shown(std::string("Feedback/") + c.mark)) << "gone just after it";
        const std::vector<std::pair<std::string, bool>> expected = {{c.mark, true}, {c.mark, false}};
        EXPECT_EQ(shown, expected) << "the trace shows the mark come and go, and nothing else";
    }
    // The engine is still the one from the last case, the title card's, started with level 3 in
    // the store.
    EXPECT_EQ(Text(engine().scene().findByPath("Canvas/Feedback/TitleCard/Text")->getComponent<platform::Label>()),
              "第3关")
        << "the card names the level being played";
}

TEST_F(UiFeedback, OnlyAShotThatLandsOnADamageTakerMarksAndARepeatRestartsTheTime) {
    StartOnLevel3();
    engine().runFrames(1);
    EXPECT_EQ(Shoot(nullptr), 0);
    EXPECT_EQ(Shoot(&Box(false)), 0);
    engine().runFrames(2);
    EXPECT_FALSE(Shown("Feedback/HitMarker")) << "a miss and a shot into a crate mark nothing";

    platform::Collider& target = Box(true);
    Shoot(&target);
    engine().runFor(0.1);
    Shoot(&target);
    // Now 0.2 s have passed since the first hit, beyond the marker's 0.15 s, but just 0.1 s since
    // the second.
    engine().runFor(0.1);
    EXPECT_TRUE(Shown("Feedback/HitMarker")) << "the second hit gave the marker its whole time again";
    engine().runFor(0.1);
    EXPECT_FALSE(Shown("Feedback/HitMarker"));
    // Two hits give a single pair: the repeat extends a mark that is already up, so no second
    // "shown" event is traced.
    const std::vector<std::pair<std::string, bool>> expected = {{"HitMarker", true}, {"HitMarker", false}};
    EXPECT_EQ(shown, expected);
}

// A hit marks the edge of the screen on the side it came from, as the view looks: ahead is the top,
// behind the bottom; a point a little right of ahead slides the top mark right of the middle.
TEST_F(UiFeedback, AHitMarksTheEdgeOnTheSideItCameFrom) {
    struct Case {
        const char* what;
        float viewYaw;
        platform::Vec3 from;
        const char* side;
        float along;  // where on its edge, as a fraction of the screen from the left or the top
    };
    const Case cases[] = {
        {"ahead", 0, {0, 1, 20}, "Top", 0.5f},
        {"to the right", 0, {20, 1, 0}, "Right", 0.5f},
        {"behind", 0, {0, 1, -20}, "Bottom", 0.5f},
        {"to the left", 0, {-20, 1, 0}, "Left", 0.5f},
        {"ahead and a little right", 0, {20 * 0.342f, 1, 20 * 0.940f}, "Top", 0.5f + 0.5f * 0.364f / 0.5625f},
        {"ahead of a view turned right is its left", 90, {0, 1, 20}, "Left", 0.5f},
        {"behind a view turned left", -90, {20, 1, 0}, "Bottom", 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        StartOnLevel3();
        platform::SceneObject& eye = engine().scene().createObject("Eye");
        eye.addComponent<platform::Camera>();
        eye.transform().setRotation(platform::euler(0, c.viewYaw, 0));
        engine().runFrames(1);
        gm().AddDamageToPlayer(5, c.from);
        engine().runFrames(1);
        const std::string mark = std::string("EdgeMarks/") + c.side;
        for (const char* side : {"Top", "Right", "Bottom", "Left"})
            EXPECT_EQ(Shown(std::string("Feedback/EdgeMarks/") + side), side == std::string(c.side)) << side;
        const platform::UiRect& rect = *UiObject("Feedback/" + mark).getComponent<platform::UiRect>();
        const bool across = std::string(c.side) == "Top" || std::string(c.side) == "Bottom";
        EXPECT_NEAR(across ? rect.anchorMin.x : rect.anchorMin.y, c.along, 0.01f);
        engine().runFor(0.65);
        EXPECT_FALSE(Shown("Feedback/" + mark)) << "gone after its time";
        const std::vector<std::pair<std::string, bool>> expected = {{"HurtFlash", true}, {mark, true},
                                                                    {"HurtFlash", false}, {mark, false}};
        EXPECT_EQ(shown, expected);
    }
}

// The edge point of a bearing on a tall screen: the top edge spans about 29 degrees either side.
TEST(EdgePoint, TheSideChangesWhereTheBearingPassesACorner) {
    const float aspect = 1080.0f / 1920.0f;
    struct Case {
        float bearing;
        game::EdgeSide side;
    };
    for (const Case& c : {Case{0, game::EdgeSide::Top}, Case{29, game::EdgeSide::Top}, Case{30, game::EdgeSide::Right},
                          Case{150, game::EdgeSide::Right}, Case{151, game::EdgeSide::Bottom},
                          Case{-151, game::EdgeSide::Bottom}, Case{-150, game::EdgeSide::Left},
                          Case{-29, game::EdgeSide::Top}}) {
        SCOPED_TRACE(c.bearing);
        EXPECT_EQ(game::edgePointFor(c.bearing, aspect).side, c.side);
    }
}

}  // namespace
