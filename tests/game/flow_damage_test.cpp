// Damage to the player through the helmet, shield and health layers, death and its lose screen,
// and the camera shake.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow_fixture.h"
#include "game/player/Player.h"
#include "game/ui/SupplyManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

using flowtest::FlowGame;
using game::GAME_STATE;

namespace {

float fillOf(FlowGame& g, const std::string& path) { return g.find(path)->getComponent<platform::Image>()->fillAmount(); }
float hpSlider(FlowGame& g) { return g.find("Canvas/GameMenu/HP")->getComponent<platform::Slider>()->value(); }
bool barShown(FlowGame& g) { return g.find("Player/ShieldBar")->activeSelf(); }

}  // namespace

// Pools are set by hand and one hit is applied to a fresh game per row, so nothing carries over. A
// layer that takes a hit loses the full damage, even below zero, and the next layer pays the same
// full amount if this one ends at 0 or less. With helmet 10, shield 50 and damage 30, the helmet
// goes to 10 - 30 = -20, then the shield to 50 - 30 = 20, and health stays 100. With the shield at
// 20 it ends at -10, so health pays 30 as well and drops to 70.
TEST(FlowDamage, EachLayerTakesTheWholeHit) {
    struct Case {
        const char* name;
        int hasHat, hasShied;
        float hat, shield, damage;
        float hatAfter, shieldAfter, healthAfter;
        bool barAfter;
    };
    // Level 1 of the fixture: 100 health, full helmet 25, full shield 50.
    const Case cases[] = {
        {"helmet emptied, shield takes the rest whole", 1, 1, 10, 50, 30, -20, 20, 100, true},
        {"helmet emptied, no shield flag: health pays", 1, 0, 10, 50, 30, -20, 50, 70, false},
        {"helmet holds", 1, 1, 40, 50, 30, 10, 50, 100, true},
        {"helmet at exactly 0 after the hit counts as empty", 1, 1, 10, 50, 10, 0, 40, 100, true},
        {"an empty helmet is skipped", 1, 1, -5, 50, 30, -5, 20, 100, true},
        {"shield emptied: health pays the whole hit too", 0, 1, 25, 20, 30, 25, -10, 70, false},
        {"one hit costs all three", 1, 1, 10, 20, 30, -20, -10, 70, false},
        {"no flags: pools untouched", 0, 0, 25, 50, 30, 25, 50, 70, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowGame g;
        game::GameManager& gm = g.gm();
        // Set after the scene has loaded, because loading fills the pools and would overwrite
        // these values.
        gm.supplyManager->hasHat = c.hasHat;
        gm.supplyManager->hasShied = c.hasShied;
        gm.currentHat = c.hat;
        gm.currentShield = c.shield;
        // Switched on first, so that a hidden bar afterwards can only come from the hit.
        g.find("Player/ShieldBar")->setActive(true);

        gm.AddDamageToPlayer(c.damage);

        EXPECT_FLOAT_EQ(gm.currentHat, c.hatAfter);
        EXPECT_FLOAT_EQ(gm.currentShield, c.shieldAfter);
        EXPECT_FLOAT_EQ(gm.currentPlayerHP, c.healthAfter);
        EXPECT_EQ(barShown(g), c.barAfter);
        // The largest health loss in the table is 30 of 100, so no row may end in death.
        EXPECT_EQ(gm.currentGameState, GAME_STATE::READY);
        // One call gives one event, however many layers paid. It carries the pools as they stand
        // after the hit, negative values included.
        const auto hits = g.events("player_hit");
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_FLOAT_EQ(hits[0]["damage"].get<float>(), c.damage);
        EXPECT_FLOAT_EQ(hits[0]["helmet"].get<float>(), c.hatAfter);
        EXPECT_FLOAT_EQ(hits[0]["shield"].get<float>(), c.shieldAfter);
        EXPECT_FLOAT_EQ(hits[0]["health"].get<float>(), c.healthAfter);
    }
}

TEST(FlowDamage, BarsShowThePoolsOfTheirFlagsOnly) {
    FlowGame g;
    game::GameManager& gm = g.gm();
    EXPECT_FLOAT_EQ(hpSlider(g), 0.5f) << "the scene's value until the first hit";
    gm.supplyManager->hasHat = 1;
    gm.currentHat = 20;
    // The helmet drops from 20 to 10, and 10 / 25 gives the fill of 0.4 checked below.
    gm.AddDamageToPlayer(10);  // helmet 10 of 25
    EXPECT_FLOAT_EQ(fillOf(g, "Player/ShieldBar/Green"), 0.4f);
    EXPECT_FLOAT_EQ(fillOf(g, "Player/ShieldBar/Red"), 1.0f) << "no shield flag, no shield update";
    EXPECT_FLOAT_EQ(hpSlider(g), 0.5f) << "a hit the helmet holds leaves the health slider alone";
    // The helmet goes from 10 to -5, so health pays the full 15, not just the 5 left over: 100 -
    // 15 = 85, and the slider shows 85 / 100.
    gm.AddDamageToPlayer(15);  // helmet -5, health 85
    EXPECT_FLOAT_EQ(gm.currentPlayerHP, 85);
    EXPECT_FLOAT_EQ(hpSlider(g), 0.85f);
}

TEST(FlowDamage, DamageOfExactlyTheRemainingHealthKillsAndTheLoseScreenFollowsTwoSecondsLater) {
    // One exact kill and one overshoot. Health stops at 0 in both, unlike the helmet and shield
    // pools, which may go negative.
    for (const float damage : {100.0f, 250.0f}) {
        SCOPED_TRACE(damage);
        FlowGame g;
        game::GameManager& gm = g.gm();
        platform::BoxCollider* body = g.find("Player")->getComponent<platform::BoxCollider>();
        ASSERT_TRUE(body->enabled());
        gm.AddDamageToPlayer(damage);
        EXPECT_FLOAT_EQ(gm.currentPlayerHP, 0);
        EXPECT_EQ(gm.currentGameState, GAME_STATE::DEAD);
        EXPECT_FALSE(body->enabled()) << "no further bullet reaches a dead avatar";
        EXPECT_FLOAT_EQ(hpSlider(g), 0.0f);
        EXPECT_FALSE(g.find("Canvas/Mask")->activeSelf());
        // Checking at 1.95 s and again at about 2.05 s brackets the two-second delay with a few
        // frames to spare on either side.
        g.runFor(1.95);
        EXPECT_FALSE(g.find("Canvas/Mask")->activeSelf());
        g.runFor(0.1);
        EXPECT_TRUE(g.find("Canvas/Mask")->activeSelf());
        const auto states = g.events("state");
        EXPECT_EQ(states.back()["from"], "READY");
        EXPECT_EQ(states.back()["to"], "DEAD");
    }
}

TEST(FlowDamage, OneLessThanTheRemainingHealthLeavesTheAvatarAlive) {
    FlowGame g;
    // Half a point is left, so death must depend on health reaching 0. The 2.5 s wait below
    // outlasts the delay of the lose screen.
    g.gm().AddDamageToPlayer(99.5f);
    EXPECT_FLOAT_EQ(g.gm().currentPlayerHP, 0.5f);
    EXPECT_EQ(g.gm().currentGameState, GAME_STATE::READY);
    g.runFor(2.5);
    EXPECT_FALSE(g.find("Canvas/Mask")->activeSelf());
}

TEST(FlowCameraShake, ShakesAroundTheOriginAndPutsTheRootBack) {
    FlowGame g;
    platform::Transform& root = g.find("CamRoot")->transform();
    // A copy, since the root's own position changes with each shaken frame.
    const platform::Vec3 home = root.position();
    g.gm().CamShake();
    int frames = 0;
    bool moved = false;
    // The cap ends the loop if the root does not come back; the position and frame count checks
    // after it then fail.
    while (root.position() != home && frames < 200) {
        const platform::Vec3 p = root.position();
        // The limit is measured from zero, not from home, so it relies on the fixture's root
        // resting at x and y of about 0.
        EXPECT_LE(std::abs(p.x), 0.2f);
        EXPECT_LE(std::abs(p.y), 0.2f);
        EXPECT_FLOAT_EQ(p.z, home.z);
        moved = true;
        g.step();
        ++frames;
    }
    EXPECT_TRUE(moved) << "the first shaken position is set inside the call";
    EXPECT_EQ(root.position(), home);
    EXPECT_NEAR(frames, 30, 1) << "0.5 s of 1/60 s frames";

    // The trace shows when it started and ended, and how strong it was.
    std::vector<platform::Json> shakes;
    // Camera mode changes share this event type and are left out, so just the start and the end of
    // the shake remain.
    for (const auto& e : g.events("camera"))
        if (e["what"] != "mode") shakes.push_back(e);
    ASSERT_EQ(shakes.size(), 2u);
    EXPECT_EQ(shakes[0]["what"], "shake_start");
    EXPECT_FLOAT_EQ(shakes[0]["duration"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(shakes[0]["magnitude"].get<float>(), 0.2f);
    EXPECT_EQ(shakes[1]["what"], "shake_end");
    // Allows one and a half frames, 0.025 s, of rounding to whole frames.
    EXPECT_NEAR(shakes[1]["t"].get<double>() - shakes[0]["t"].get<double>(), 0.5, 1.5 / 60);
}

TEST(FlowCameraShake, OverlappingShakesEndWhereTheSecondOneStarted) {
    FlowGame g;
    platform::Transform& root = g.find("CamRoot")->transform();
    const platform::Vec3 home = root.position();
    g.gm().CamShake();
    g.step(10);
    const platform::Vec3 shaken = root.position();
    ASSERT_NE(shaken, home);
    // Started 10 frames into the first 30-frame shake, this one takes the displaced position as
    // its origin. The first puts the root home at about frame 30, and the second then puts it back
    // to the displaced position at about frame 40, so the last to finish decides where the root
    // rests.
    g.gm().startRoutine(g.gm().CamShakeIE(0.5f, 0.2f));
    g.runFor(1.0);
    EXPECT_EQ(root.position(), shaken);
    EXPECT_NE(root.position(), home);
}
