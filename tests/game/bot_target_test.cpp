// The autoplay's eyes on a small fixture: a camera, soldiers with body colliders, and walls.
// Where a soldier shows in the picture, whether anything stands in the way, and whom it picks.
#include <gtest/gtest.h>

#include <cmath>

#include "game/bot/TargetFinder.h"
#include "game/enemies/BaseHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

using namespace game;
using platform::Vec3;

namespace {

constexpr float kDegToRad = 0.01745329f;

// Holds one engine, one camera and helpers that fill the scene. Nothing here steps the engine:
// poses are set directly and TargetFinder is called on them at once, so no enemy behaviour runs
// between placing a soldier and looking at it.
class BotEyes : public ::testing::Test {
protected:
    // The camera keeps its default rotation and looks along +z from 1.5 m up. A soldier with its
    // feet at 0.6 has its body centre at 0.6 + 0.9 = 1.5, level with the eye, so its expected
    // pitch is 0.
    BotEyes() {
        platform::SceneObject& eye = engine.scene().createObject("Main Camera");
        eye.setTag("MainCamera");
        eye.transform().setPosition({0, 1.5f, 0});
        camera = &eye.addComponent<platform::Camera>();
    }

    // A soldier standing at `feet`, its body collider centred 0.9 m up (level with the camera
    // when it stands 0.6 m up), optionally with a head collider 1.7 m up.
    EnemyBase& soldier(Vec3 feet, bool head = false) {
        platform::SceneObject& root = engine.scene().createObject("Soldier");
        root.transform().setPosition(feet);
        EnemyBase& e = root.addComponent<EnemyBase>();
        // A living state, which the tests rely on until they change it themselves.
        e.currentState = EnemyBase::ENEMY_STATE::StandToLook;
        // The colliders sit on children of the root, so they move with the feet and go inactive
        // with the root. The body reaches from 0.3 to 1.5 m above the feet, the optional head from
        // 1.55 to 1.85 m.
        platform::SceneObject& body = engine.scene().createObject("Body", &root.transform());
        body.setTag("Enemy");
        auto& box = body.addComponent<platform::BoxCollider>();
        box.setSize({0.6f, 1.2f, 0.4f});
        box.setCenter({0, 0.9f, 0});
        if (head) {
            platform::SceneObject& h = engine.scene().createObject("Head", &root.transform());
            auto& hb = h.addComponent<platform::BoxCollider>();
            hb.setSize({0.3f, 0.3f, 0.3f});
            hb.setCenter({0, 1.7f, 0});
        }
        return e;
    }

    platform::SceneObject& wall(Vec3 centre, Vec3 size) {
        platform::SceneObject& w = engine.scene().createObject("Wall");
        w.transform().setPosition(centre);
        w.addComponent<platform::BoxCollider>().setSize(size);
        return w;
    }

    // Looks afresh on each call, so a change to a wall or a soldier counts in the next see(). The
    // EXPECT does not stop the test, but at(0) throws on an empty list instead of reading past its
    // end.
    Sighting see(EnemyBase& e) {
        const auto seen = TargetFinder::look(engine, *camera, {&e});
        EXPECT_EQ(seen.size(), 1u);
        return seen.at(0);
    }

    platform::Engine engine;
    platform::Camera* camera = nullptr;
};

}  // namespace

TEST_F(BotEyes, ProjectsTheBodyIntoThePictureAndMeasuresTheTurn) {
    struct Case {
        const char* what;
        Vec3 feet;
        bool onScreen;
        float yaw, pitch;  // expected degrees
    };
    // Sideways distance that gives the wanted angle at depth 10: 10 x tan(20) is about 3.64, and
    // 3.64 to the side over 10 ahead is a turn of 20 degrees. For "below" the body centre is at
    // -2.4 + 0.9 = -1.5, 3 m under the eye, and atan(3 / 10) is 16.7 degrees.
    const float right20 = 10 * std::tan(20 * kDegToRad);
    const float up10 = 10 * std::tan(10 * kDegToRad);
    const Case cases[] = {
        {"straight ahead", {0, 0.6f, 10}, true, 0, 0},
        {"20 degrees right", {right20, 0.6f, 10}, false, 20, 0},  // the picture is ~34 degrees wide
        {"8 degrees left", {-10 * std::tan(8 * kDegToRad), 0.6f, 10}, true, -8, 0},
        {"10 degrees up", {0, 0.6f + up10, 10}, true, 0, 10},
        {"below", {0, -2.4f, 10}, true, 0, -16.7f},
        {"behind", {0, 0.6f, -10}, false, 180, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyBase& e = soldier(c.feet);
        const Sighting s = see(e);
        EXPECT_EQ(s.onScreen, c.onScreen);
        EXPECT_NEAR(std::abs(s.yawError), std::abs(c.yaw), 0.1f);
        // The direction is checked apart from the size, and only for a real turn: around 0 a
        // rounding error could fall on either side.
        if (c.yaw != 0) {
            EXPECT_EQ(s.yawError > 0, c.yaw > 0);
        }
        EXPECT_NEAR(s.pitchError, c.pitch, 0.1f);
        EXPECT_EQ(s.visible(), c.onScreen) << "nothing stands in the way here";
        // Takes this soldier's colliders out of the scene, so that it cannot stand in the way of
        // the next case.
        e.object().setActive(false);
    }
}

TEST_F(BotEyes, AimPointOnScreenMatchesTheCameraProjection) {
    EnemyBase& e = soldier({1, 0.6f, 10});
    const Sighting s = see(e);
    // The same point worked out by hand: feet at 0.6 plus the body centre's 0.9 gives y 1.5, in a
    // picture of 1080 x 1920 whose centre is (540, 960). The point is level with the eye, so only
    // x leaves the centre.
    const auto px = camera->worldToScreen({1, 1.5f, 10}, 1080, 1920);
    ASSERT_TRUE(px);
    EXPECT_NEAR(s.screen.x, px->x, 0.01f);
    EXPECT_NEAR(s.screen.y, px->y, 0.01f);
    EXPECT_GT(s.screen.x, 540) << "right of the crosshair";
    EXPECT_NEAR(s.screen.y, 960, 0.5f);
}

TEST_F(BotEyes, WallsHideButThePlayersOwnBodyAndTriggersDoNot) {
    EnemyBase& e = soldier({0, 0.6f, 10});
    platform::SceneObject& w = wall({0, 1.5f, 5}, {4, 4, 0.2f});
    EXPECT_FALSE(see(e).clearLine) << "behind a wall";
    EXPECT_TRUE(see(e).onScreen) << "hidden is not off screen";

    w.setTag("Player");  // the avatar's own body in front of the camera
    EXPECT_TRUE(see(e).clearLine);

    // The tag has to go back first, or the player exemption would clear the line and the trigger
    // would prove nothing.
    w.setTag("Untagged");
    w.getComponent<platform::BoxCollider>()->setTrigger(true);
    EXPECT_TRUE(see(e).clearLine) << "a trigger volume blocks no view";
}

TEST_F(BotEyes, AimsAtTheHeadWhenOnlyTheHeadShowsOverCover) {
    EnemyBase& e = soldier({0, 0.0f, 10}, /*head=*/true);
    // At the wall, 8 m out, the line from the eye to the body centre (0.9 m) has dropped to 1.5 -
    // 0.6 x 0.8 = 1.02 m and hits it. The line to the head centre (1.7 m) has risen to 1.66 m and
    // passes over the top.
    wall({0, 0.6f, 8}, {4, 1.6f, 0.2f});  // up to 1.4 m: hides the body centre, not the head
    const Sighting s = see(e);
    EXPECT_TRUE(s.visible());
    EXPECT_NEAR(s.aimPoint.y, 1.7f, 1e-4f);
    EXPECT_GT(s.pitchError, 0) << "the head is above the eye line";
}

TEST_F(BotEyes, KeepsItsTargetWhileVisibleElseTakesTheSmallestTurn) {
    EnemyBase& nearCentre = soldier({0.5f, 0.6f, 10});
    EnemyBase& offCentre = soldier({-2.5f, 0.6f, 10});
    EnemyBase& hidden = soldier({0, 0.6f, 20});
    // Stands behind the two nearer soldiers and hides only the one at 20 m. That one lies dead
    // ahead, so it would win on turn alone if visibility were not asked first.
    wall({0, 1.5f, 15}, {1, 4, 0.2f});
    // The expected first pick comes last, so taking the first visible entry would fail. The later
    // seen[1] also relies on look() keeping this order.
    const std::vector<EnemyBase*> all{&offCentre, &hidden, &nearCentre};
    const auto seen = TargetFinder::look(engine, *camera, all);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[1].visible());

    auto pick = TargetFinder::choose(seen, {});
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->enemy.get(), &nearCentre) << "nearest the crosshair";

    // Keeping the target outweighs the turn: offCentre is about 14 degrees away, nearCentre about
    // 3.
    pick = TargetFinder::choose(seen, platform::Ref<EnemyBase>(&offCentre));
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->enemy.get(), &offCentre) << "no flicking to the other one";

    pick = TargetFinder::choose(seen, platform::Ref<EnemyBase>(&hidden));
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->enemy.get(), &nearCentre) << "the kept one went out of sight";

    pick = TargetFinder::choose(seen, {}, {platform::Ref<EnemyBase>(&nearCentre)});
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->enemy.get(), &offCentre) << "an ignored one is passed over";

    EXPECT_FALSE(TargetFinder::choose({seen[1]}, {})) << "nothing visible, no target";
}

TEST_F(BotEyes, OnlyTheLivingCount) {
    EnemyBase& e = soldier({0, 0.6f, 10});
    // No BaseHealth has been added yet, and a soldier without one counts as alive.
    EXPECT_TRUE(TargetFinder::alive(e));
    e.currentState = EnemyBase::ENEMY_STATE::Die;
    EXPECT_FALSE(TargetFinder::alive(e)) << "dying";
    // Each cause is undone before the next is tried, so every failing check has a single reason.
    e.currentState = EnemyBase::ENEMY_STATE::Patrol;
    auto& health = e.object().addComponent<BaseHealth>();
    EXPECT_TRUE(TargetFinder::alive(e));
    health.dead = true;
    EXPECT_FALSE(TargetFinder::alive(e)) << "its health says dead";
    health.dead = false;
    e.object().setActive(false);
    EXPECT_FALSE(TargetFinder::alive(e)) << "switched off";
}

TEST_F(BotEyes, LookingRoundTurnsTowardAHiddenEnemyOnlyWhenTheViewIsFarOffLevel) {
    EnemyBase& below = soldier({0, 0.6f, 10});
    EnemyBase& ahead = soldier({1, 0.6f, 10});
    EnemyBase& aside = soldier({-1, 0.6f, 10});
    // Builds sightings by hand, so angles and flags can be combined freely. The soldiers'
    // positions play no part here; they only supply distinct enemies to point at.
    const auto sighting = [](EnemyBase& e, float yaw, float pitch, bool onScreen, bool clear) {
        Sighting s;
        s.enemy = platform::Ref<EnemyBase>(&e);
        s.yawError = yaw;
        s.pitchError = pitch;
        s.onScreen = onScreen;
        s.clearLine = clear;
        return s;
    };
    // The view looks at the sky: the camera sits low behind cover and sees no one.
    const Sighting farBelow = sighting(below, 2, -30, false, false);
    const Sighting justHidden = sighting(ahead, 1, -4, true, false);
    const Sighting inTheOpen = sighting(aside, -40, -2, false, true);
    // justHidden needs the smaller turn (1 degree against 2) but is only 4 degrees off level, so
    // the pitch of -30 decides. The last argument switches this looking round on.
    auto pick = TargetFinder::choose({justHidden, farBelow}, {}, {}, true);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->enemy.get(), &below);
    EXPECT_FALSE(TargetFinder::choose({justHidden, farBelow}, {}, {}, false)) << "without looking round";
    EXPECT_FALSE(TargetFinder::choose({justHidden}, {}, {}, true)) << "hidden behind a wall at eye level";
    EXPECT_FALSE(TargetFinder::choose({farBelow}, {}, {platform::Ref<EnemyBase>(&below)}, true)) << "ignored";
    // The one in the open wins despite a turn of 40 degrees and being off screen, because its line
    // is clear.
    pick = TargetFinder::choose({farBelow, inTheOpen}, {}, {}, true);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->enemy.get(), &aside) << "one in the open comes first";
}
