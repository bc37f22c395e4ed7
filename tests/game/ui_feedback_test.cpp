// The HUD's short-lived marks: the hit marker, the red edge flash and the level's title card, each
// shown by what the game does and hidden after its time, as the "ui" trace events tell.
#include <functional>
#include <string>
#include <vector>

#include "game/enemies/HitReceiver.h"
#include "game/flow/SaveKeys.h"
#include "game/player/ShotReport.h"
#include "game/trace/Trace.h"
#include "game/ui/HudFeedback.h"
#include "platform/physics/BoxCollider.h"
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
        game::addTraceListener(engine(), {"ui"}, [this](std::string_view, const nlohmann::json& e) {
            const std::string path = e["path"];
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
        shown.clear();
        StartOnLevel3();
        engine().runFrames(2);
        for (const char* mark : {"HitMarker", "HurtFlash", "TitleCard"}) EXPECT_FALSE(Shown(std::string("Feedback/") + mark));

        c.cue();
        engine().runFrames(1);
        EXPECT_TRUE(Shown(std::string("Feedback/") + c.mark));
        engine().runFor(c.seconds - 0.05);
        EXPECT_TRUE(Shown(std::string("Feedback/") + c.mark)) << "still up just before its time";
        engine().runFor(0.1);
        EXPECT_FALSE(Shown(std::string("Feedback/") + c.mark)) << "gone just after it";
        const std::vector<std::pair<std::string, bool>> expected = {{c.mark, true}, {c.mark, false}};
        EXPECT_EQ(shown, expected) << "the trace shows the mark come and go, and nothing else";
    }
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
    engine().runFor(0.1);
    EXPECT_TRUE(Shown("Feedback/HitMarker")) << "the second hit gave the marker its whole time again";
    engine().runFor(0.1);
    EXPECT_FALSE(Shown("Feedback/HitMarker"));
    const std::vector<std::pair<std::string, bool>> expected = {{"HitMarker", true}, {"HitMarker", false}};
    EXPECT_EQ(shown, expected);
}

}  // namespace
