// Navigation agents in a running engine: a level template with marked ground and an obstacle is
// baked when it is placed, agents walk around the obstacle and stop within their stopping
// distance, re-plan at once, stand still while disabled, and bad levels or placements give a
// line and no movement.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"

namespace platform {
namespace {

// Runs agents inside a stepping engine and judges them by where their objects end up. place()
// instantiates a level template, which leaves a bake pending; agent() adds a walker;
// setDestination() gives it a goal, and walk() then steps frames until hasPath() turns false or
// time runs out. Planning happens while the engine steps, so path lengths are read after at least
// one step. The fixture's single engine carries level, agents and log through a test, except for
// the bad levels, which get an engine per case.
constexpr float kDt = 1.0f / 60.0f;

// The yard: 30 x 30 m of ground with its top at y = 0, and a wall across z = 0 from x = -12 to
// x = 6 (1 m thick), so a walk from z = -6 to z = +6 at x = 0 has to go round its end.
class NavAgents : public ::testing::Test {
protected:
    static EngineConfig config() {
        EngineConfig c;
        c.assetsDir = std::string(RIDGELINE_TEST_DATA) + "/nav";
        return c;
    }

    SceneObject* place(const char* level) {
        // A template that fails to load is recorded as a test failure but does not end the test;
        // the caller then gets null.
        const auto t = engine.loadTemplate(level);
        EXPECT_TRUE(t) << level;
        return t ? engine.instantiate(*t) : nullptr;
    }

    NavAgent& agent(Vec3 at, float stoppingDistance = 0) {
        SceneObject& o = engine.scene().createObject("Walker");
        // The position is set before the component is added, so the agent component first sees its
        // object where the test wants it and not at the origin.
        o.transform().setPosition(at);
        NavAgent& a = o.addComponent<NavAgent>();
        a.stoppingDistance = stoppingDistance;
        return a;
    }

    // Steps until the agent arrives (or `seconds` pass); calls `each` after every frame.
    template <class F>
    void walk(NavAgent& a, float seconds, F each) {
        // hasPath() is checked before each step, so an agent that has no path costs no frame.
        // Running out of time ends the loop just as arrival does, at about 1800 frames for 30
        // seconds, which is why callers check hasPath() afterwards.
        for (int i = 0; i < static_cast<int>(seconds / kDt) && a.hasPath(); ++i) {
            engine.step(kDt);
            each(a.transform().position());
        }
    }
    void walk(NavAgent& a, float seconds) {
        walk(a, seconds, [](Vec3) {});
    }

    // No left bound is tested: a point at x = -13, z = 0 also counts as inside, although the wall
    // begins at x = -12. A route round the left end would therefore be flagged as a crossing.
    static bool insideWall(Vec3 p) { return p.x < 6.f && std::abs(p.z) < 0.5f; }

    Engine engine{config()};
};

TEST_F(NavAgents, WalksAroundTheObstacleToWithinItsStoppingDistance) {
    place("templates/Yard");
    EXPECT_TRUE(engine.service<NavWorld>().bakePending()) << "placing the level asks for a bake";

    // The destination is set on the frame the agent is made, before the mesh is even baked.
    NavAgent& a = agent({0, 0, -6}, 0.75f);
    const Vec3 goal{0, 0, 6};
    a.setDestination(goal);
    EXPECT_TRUE(a.hasPath());
    engine.step(kDt);
    // The straight line is 12 m. Round the corners at x = 6, z = -0.5 and 0.5 it is two legs of
    // about 8.1 m plus 1 m along the wall's end, about 17 m, so a result above 13 m can't come
    // from the straight line.
    EXPECT_GT(a.remainingDistance(), 13.f) << "the way round is longer than the straight line";

    float furthestRight = 0;
    bool crossedTheWall = false;
    walk(a, 30, [&](Vec3 p) {
        furthestRight = std::max(furthestRight, p.x);
        crossedTheWall = crossedTheWall || insideWall(p);
    });
    const Vec3 end = a.transform().position();
    EXPECT_FALSE(a.hasPath()) << "never arrived; stands at " << end.x << ", " << end.z;
    EXPECT_FALSE(crossedTheWall);
    EXPECT_GT(furthestRight, 6.f) << "went round the end of the wall";
    EXPECT_LE(glm::length(end - goal), 0.75f);
    EXPECT_GT(glm::length(end - goal), 0.3f) << "stops at the stopping distance, not on the spot";
    EXPECT_NEAR(end.y, 0, 0.05f);
    // The distance left reads zero although the goal is still up to 0.75 m away: arrival clears it
    // along with the path.
    EXPECT_EQ(a.remainingDistance(), 0.f);

    // Arrived, it stays.
    engine.runFrames(30);
    EXPECT_LT(glm::length(a.transform().position() - end), 1e-3f);
}

TEST_F(NavAgents, WithoutStoppingDistanceItEndsOnTheDestinationFacingItsWay) {
    place("templates/Yard");
    // x = 9 lies beyond the wall's end at x = 6, so this walk is a straight line and the final
    // facing is simply +z.
    NavAgent& a = agent({9, 0, -6});
    a.setDestination({9, 0, 6});
    walk(a, 20);
    ASSERT_FALSE(a.hasPath());
    EXPECT_LT(glm::length(a.transform().position() - Vec3{9, 0, 6}), 0.06f);
    // A z part above 0.9 allows about 25 degrees of error in the heading.
    EXPECT_GT(a.transform().forward().z, 0.9f) << "turned to face +z, where it walked";
}

TEST_F(NavAgents, NewDestinationReplansAtOnce) {
    place("templates/Yard");
    NavAgent& a = agent({9, 0, -6});
    a.setDestination({9, 0, 10});
    engine.runFor(1.0);
    const Vec3 mid = a.transform().position();
    // At least half a metre of progress is needed first; without it, the turn back below would
    // prove nothing.
    ASSERT_GT(mid.z, -5.5f) << "it set off towards +z";

    a.setDestination({9, 0, -12});
    EXPECT_LT(a.destination().z, 0);
    engine.step(kDt);
    // With mid.z = -3, for example, the new way is 9 m and the old one would be 13 m. The
    // tolerance leaves room for what the agent still covers in the one frame between.
    EXPECT_NEAR(a.remainingDistance(), mid.z + 12, 0.5f) << "the path leads to the new destination";
    engine.runFor(1.0);
    EXPECT_LT(a.transform().position().z, mid.z) << "braked and turned back within a second";
    walk(a, 20);
    EXPECT_FALSE(a.hasPath());
    EXPECT_LT(glm::length(a.transform().position() - Vec3{9, 0, -12}), 0.06f);
}

TEST_F(NavAgents, IdleAgentStaysPutUntilItGetsADestination) {
    place("templates/Yard");
    NavAgent& idle = agent({9, 0, 0});
    NavAgent& walker = agent({9, 0, -6});
    walker.setDestination({9, 0, 6});  // straight through where the idle one stands
    engine.step(kDt);
    // The reference position is taken after one step, so a small shift when the agent is put on
    // the mesh isn't mistaken for a push; from here on the comparison is exact.
    const Vec3 stand = idle.transform().position();
    walk(walker, 20);
    EXPECT_FALSE(walker.hasPath());
    EXPECT_LT(glm::length(walker.transform().position() - Vec3{9, 0, 6}), 0.06f);
    EXPECT_EQ(idle.transform().position(), stand) << "not pushed aside by the walker";

    idle.setDestination({9, 0, -8});
    walk(idle, 20);
    EXPECT_FALSE(idle.hasPath());
    EXPECT_LT(glm::length(idle.transform().position() - Vec3{9, 0, -8}), 0.06f) << "woken by its destination";
}

TEST_F(NavAgents, DestinationOffTheMeshGoesToTheNearestPointOnIt) {
    place("templates/Yard");
    NavAgent& a = agent({9, 0, 6});
    a.setDestination({9, 0, 40});  // the yard ends at z = 15
    walk(a, 20);
    // Arrival is measured against the point on the mesh. Measured against z = 40 the path would
    // never end, as the agent can't get nearer than the yard's edge.
    EXPECT_FALSE(a.hasPath());
    const Vec3 end = a.transform().position();
    EXPECT_NEAR(end.x, 9, 0.1f);
    EXPECT_GT(end.z, 14.f);
    EXPECT_LE(end.z, 15.f);
}

TEST_F(NavAgents, DisabledAgentNeverMovesItsObjectAndRidesItsParent) {
    place("templates/Yard");
    NavAgent& a = agent({9, 0, -6});
    a.setDestination({9, 0, 10});
    engine.runFor(0.5);
    a.setEnabled(false);
    const Vec3 stoppedAt = a.transform().position();
    // Disabling drops the path as well, which is why the agent has to be given a new destination
    // after it is enabled again.
    EXPECT_FALSE(a.hasPath());
    engine.runFor(1.0);
    EXPECT_EQ(a.transform().position(), stoppedAt) << "no drift, no snap while disabled";

    // Parked on a vehicle that drives off the mesh: the agent goes where the vehicle takes it.
    SceneObject& jeep = engine.scene().createObject("Jeep");
    jeep.transform().setPosition(stoppedAt + Vec3{0, 1, 0});
    a.transform().setParent(&jeep.transform(), false);
    // The local position is written straight after the change of parent, so the agent sits half a
    // metre above the jeep whatever placement that change left.
    a.transform().setLocalPosition({0, 0.5f, 0});
    for (int i = 0; i < 60; ++i) {
        // Sixty frames carry the jeep 12 m up and 30 m along z, well past the yard's edge at z =
        // 15, so an agent still tied to the mesh would be pulled away from its seat.
        jeep.transform().setPosition(jeep.transform().position() + Vec3{0, 0.2f, 0.5f});
        engine.step(kDt);
        const Vec3 onTheJeep = jeep.transform().position() + Vec3{0, 0.5f, 0};
        ASSERT_LT(glm::length(a.transform().position() - onTheJeep), 1e-5f) << "frame " << i;
    }

    // Dropped back onto the yard and switched on, it waits for a destination, then walks.
    a.transform().setParent(nullptr, false);
    a.transform().setPosition({9, 0, -6});
    a.setEnabled(true);
    engine.runFor(0.5);
    // Exact equality: the destination given before the disabling must not come back to life, and
    // enabling must not shift the object.
    EXPECT_EQ(a.transform().position(), (Vec3{9, 0, -6}));
    a.setDestination({9, 0, 0});
    walk(a, 10);
    EXPECT_FALSE(a.hasPath());
    EXPECT_LT(glm::length(a.transform().position() - Vec3{9, 0, 0}), 0.06f);
}

TEST_F(NavAgents, ObstacleAddedLaterIsBakedInAndWalkedAround) {
    place("templates/Yard");
    NavAgent& a = agent({10, 0, -8});
    a.setDestination({10, 0, 10});
    engine.runFor(0.5);

    SceneObject& crate = engine.scene().createObject("Crate");
    // With its 4 x 2 x 2 m box the crate covers x = 8 to 12 and z = 1 to 3, right across the
    // agent's line at x = 10. It appears while the agent is already walking, so the path planned
    // on the old mesh has to be replaced.
    crate.transform().setPosition({10, 1, 2});
    crate.addComponent<BoxCollider>().setSize({4, 2, 2});
    crate.addComponent<NavObstacle>();
    bool hitTheCrate = false;
    walk(a, 30, [&](Vec3 p) { hitTheCrate = hitTheCrate || (std::abs(p.x - 10) < 2 && std::abs(p.z - 2) < 1); });
    EXPECT_FALSE(hitTheCrate);
    EXPECT_FALSE(a.hasPath());
    EXPECT_LT(glm::length(a.transform().position() - Vec3{10, 0, 10}), 0.06f);
}

TEST_F(NavAgents, BadLevelsAndPlacementsGiveALineAndTheAgentStays) {
    struct Case {
        const char* what;
        const char* level;
        Vec3 start;
        const char* line;
    };
    const Case cases[] = {
        {"ground without colliders", "templates/EmptyGround", {0, 0, 0}, "has no collider to walk on"},
        {"ground of zero size", "templates/SquashedGround", {0, 0, 0}, "no mesh baked"},
        {"agent off the mesh", "templates/Yard", {60, 0, 60}, "is not on the navigation mesh"},
        {"agent high above the ground", "templates/Yard", {9, 5, -6}, "is not on the navigation mesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine per case keeps the log and the mesh of one case out of the next. The
        // capture starts before the level is loaded, so lines written by loading and baking are
        // caught too.
        Engine local(config());
        CaptureLog log(local.log());
        const auto t = local.loadTemplate(c.level);
        ASSERT_TRUE(t);
        local.instantiate(*t);
        SceneObject& o = local.scene().createObject("Stuck");
        o.transform().setPosition(c.start);
        NavAgent& a = o.addComponent<NavAgent>();
        a.setDestination(c.start + Vec3{3, 0, 3});
        local.runFor(1.0);
        EXPECT_EQ(o.transform().position(), c.start);
        EXPECT_FALSE(a.isOnNavMesh());
        EXPECT_TRUE(log.contains(c.line)) << (log.lines().empty() ? "no line" : log.lines().front());
        // One report, not one a frame.
        int reports = 0;
        // The comparison adds 0 or 1 per line. Zero reports are accepted because in the ground
        // cases the expected line may come from the bake and not from the agent; a report per
        // frame would give about 60.
        for (const std::string& l : log.lines()) reports += l.find("NavAgent on \"Stuck\"") != std::string::npos;
        EXPECT_LE(reports, 1);
    }
}

TEST_F(NavAgents, NegativeSettingsAreReportedAndTheNearestAllowedOnesUsed) {
    place("templates/Yard");
    CaptureLog log(engine.log());
    NavAgent& a = agent({9, 0, -6});
    a.speed = -2;
    a.setDestination({9, 0, 6});
    engine.runFor(1.0);
    EXPECT_TRUE(log.contains("must not be negative"));
    EXPECT_EQ(a.transform().position(), (Vec3{9, 0, -6})) << "a speed below zero walks as zero";
    // No second setDestination() follows: the walk goes on with the goal that was given while the
    // speed was negative.
    a.speed = 4;
    walk(a, 10);
    EXPECT_FALSE(a.hasPath());
}

}  // namespace
}  // namespace platform
