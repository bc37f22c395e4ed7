// Baking and querying navigation meshes, and crowds walking on them, without an engine.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshBaker.h"

namespace platform {
namespace {

const Quat kNoTurn{1, 0, 0, 0};

// A 20 x 20 m floor with its top at y = 0 and, optionally, a wall across its middle that leaves a
// gap at x > 6.
NavGeometry floorWithWall(bool wall) {
    NavGeometry g;
    g.addGroundBox({{0, -0.5f, 0}, kNoTurn}, {10, 0.5f, 10});
    // The wall covers x from -10 to 6 and z from -0.5 to 0.5, and stands from the floor up to y =
    // 2.
    if (wall) g.addObstacle({{-2, 1, 0}, kNoTurn}, {8, 1, 0.5f});
    return g;
}

// A bake that succeeds must also leave `problem` empty. Both checks let the test go on, so the
// caller may receive an empty mesh after a failure.
NavMesh bake(const NavGeometry& g, NavBakeSettings s = {}) {
    std::string problem;
    NavMesh mesh = bakeNavMesh(g, s, problem);
    EXPECT_FALSE(mesh.empty()) << problem;
    EXPECT_TRUE(problem.empty());
    return mesh;
}

// Counting from 1 makes an empty path and a path of one point both 0 m long.
float pathLength(const std::vector<Vec3>& path) {
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += glm::length(path[i] - path[i - 1]);
    return total;
}

TEST(NavMeshBake, FlatGroundIsWalkableAtItsOwnHeight) {
    // The uneven heights show whether the surface keeps its own height or is rounded to a coarse
    // vertical step; 0.011 m is all the error allowed.
    for (const float height : {0.f, 0.37f, -2.02f}) {
        SCOPED_TRACE(height);
        NavGeometry g;
        g.addGroundBox({{0, height - 0.5f, 0}, kNoTurn}, {10, 0.5f, 10});
        const NavMesh mesh = bake(g);
        // The last argument is how far to search along each axis: the floor is 0.5 m below the
        // point and within the 2 m reach. Further down, x = 30 with a reach of 1 m stops at 29,
        // far from the edge at 10.
        const auto p = mesh.nearestPoint({1.3f, height + 0.5f, 2.1f}, {1, 2, 1});
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->y, height, 0.011f);
        EXPECT_NEAR(p->x, 1.3f, 1e-4f);
        // The radius is kept clear of the edge.
        const auto edge = mesh.nearestPoint({10, height, 0}, {1, 2, 1});
        ASSERT_TRUE(edge);
        // Asked at the very edge, x = 10, the answer must be drawn in to 9.6 or less.
        EXPECT_LE(edge->x, 10 - 0.4f);
        EXPECT_FALSE(mesh.nearestPoint({30, height, 0}, {1, 2, 1}));
    }
}

TEST(NavMeshBake, ObstacleIsCutOutAndPathsGoAround) {
    const NavMesh mesh = bake(floorWithWall(true));
    EXPECT_FALSE(mesh.nearestPoint({-2, 0, 0}, {0.2f, 2, 0.2f})) << "inside the wall";
    // The wall's face is at z = 0.5. The search covers z from 0.6 to 0.8, clear of the wall itself
    // but wholly inside the 0.4 m margin, which ends at 0.9.
    EXPECT_FALSE(mesh.nearestPoint({-2, 0, 0.7f}, {0.1f, 2, 0.1f})) << "within the agent radius";
    const auto path = mesh.findPath({0, 0, -5}, {0, 0, 5});
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(path.back().z, 5, 0.01f);
    // The shortest way round the wall's end passes (6, -0.5) and (6, 0.5): 7.5 + 1 + 7.5 = 16 m,
    // before any margin is added.
    EXPECT_GT(pathLength(path), 14.f) << "straight through would be 10 m";
    for (const Vec3& corner : path) {
        EXPECT_FALSE(corner.x < 6.f && std::abs(corner.z) < 0.5f) << corner.x << ", " << corner.z;
    }
}

TEST(NavMeshBake, RotatedAndRaisedObstacles) {
    NavGeometry g = floorWithWall(false);
    g.addObstacle({{0, 1, 0}, glm::angleAxis(glm::radians(45.f), Vec3{0, 1, 0})}, {2, 1, 0.25f});
    // The beam's underside is at 3.5 - 0.5 = 3 m and the table's at 1.0 - 0.1 = 0.9 m, so only the
    // beam leaves room to stand beneath it.
    g.addObstacle({{5, 3.5f, 5}, kNoTurn}, {1, 0.5f, 1});   // a beam well overhead
    g.addObstacle({{-5, 1.0f, -5}, kNoTurn}, {1, 0.1f, 1});  // a table top at head height
    const NavMesh mesh = bake(g);
    // This turns (1.5, 0, 0) to about (1.06, 0, -1.06), on the box's long axis. The unturned point
    // lies 1.06 m from that axis, 0.81 m clear of the box's side. If the rotation were ignored,
    // both of the next two answers would be reversed.
    const Vec3 along = glm::angleAxis(glm::radians(45.f), Vec3{0, 1, 0}) * Vec3{1.5f, 0, 0};
    EXPECT_FALSE(mesh.nearestPoint(along, {0.1f, 2, 0.1f})) << "on the turned box's diagonal";
    EXPECT_TRUE(mesh.nearestPoint({1.5f, 0, 0}, {0.1f, 2, 0.1f})) << "beside it";
    EXPECT_TRUE(mesh.nearestPoint({5, 0, 5}, {0.1f, 2, 0.1f})) << "under the high beam";
    EXPECT_FALSE(mesh.nearestPoint({-5, 0, -5}, {0.1f, 2, 0.1f})) << "under the low table";
}

TEST(NavMeshBake, BadInputGivesAReasonAndNoMesh) {
    NavGeometry steep;
    // Over this triangle y equals z, a slope of 45 degrees. It faces upwards, so its winding is
    // not what rules it out.
    steep.addTriangle({0, 0, 0}, {0, 10, 10}, {10, 0, 0});
    NavBakeSettings zeroCell;
    zeroCell.cellSize = 0;
    NavBakeSettings negativeRadius;
    negativeRadius.agentRadius = -1;
    NavGeometry covered = floorWithWall(false);
    // The obstacle reaches 11 m where the floor reaches 10, so no strip is left along the edges.
    covered.addObstacle({{0, 1, 0}, kNoTurn}, {11, 1, 11});
    const struct {
        const char* name;
        NavGeometry geometry;
        NavBakeSettings settings;
    } cases[] = {
        {"nothing marked", NavGeometry{}, {}},
        {"too steep", steep, {}},
        {"zero cell size", floorWithWall(false), zeroCell},
        {"negative radius", floorWithWall(false), negativeRadius},
        {"all covered", covered, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        const NavMesh mesh = bakeNavMesh(c.geometry, c.settings, problem);
        EXPECT_TRUE(mesh.empty());
        EXPECT_FALSE(problem.empty());
        // An empty mesh must still answer: no nearest point however wide the search, no path, and
        // -1 for an agent added to a crowd on it.
        EXPECT_FALSE(mesh.nearestPoint({0, 0, 0}, {100, 100, 100}));
        EXPECT_TRUE(mesh.findPath({0, 0, 0}, {1, 0, 1}).empty());
        NavCrowd crowd(mesh);
        EXPECT_EQ(crowd.add({0, 0, 0}, {}), -1);
    }
}

// Steps at a fixed 60 a second, so results do not depend on real time. The count is cut to a whole
// number: 0.5 s gives 30 updates.
void walk(NavCrowd& crowd, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) crowd.update(1.f / 60);
}

TEST(NavCrowdWalk, WalksAroundTheWallToTheTarget) {
    const NavMesh mesh = bake(floorWithWall(true));
    NavCrowd crowd(mesh);
    const int a = crowd.add({0, 0, -5}, {});
    ASSERT_GE(a, 0);
    ASSERT_TRUE(crowd.setTarget(a, {0, 0, 5}));
    EXPECT_NEAR(crowd.remainingDistance(a), 10.f, 0.05f) << "straight line while planning";
    // Setting a target plans nothing yet; one update is enough to replace the straight 10 m with
    // the length of the way round.
    crowd.update(1.f / 60);
    EXPECT_GT(crowd.remainingDistance(a), 14.f) << "along the path once planned";
    float closestToWall = 100;
    for (int i = 0; i < 60 * 12; ++i) {
        crowd.update(1.f / 60);
        const Vec3 p = crowd.position(a);
        // Only positions with x below 6 count, since past the wall's end the agent has to cross z
        // = 0.
        if (p.x < 6.f) closestToWall = std::min(closestToWall, std::abs(p.z));
    }
    // 0.8 m is the wall's half thickness plus 0.3, a little less than the 0.4 m margin to leave
    // room for steering.
    EXPECT_GT(closestToWall, 0.5f + 0.3f) << "never inside the wall or its margin";
    EXPECT_LT(glm::length(crowd.position(a) - Vec3{0, 0, 5}), 0.1f);
    EXPECT_NEAR(crowd.position(a).y, 0.f, 0.011f);
    EXPECT_LT(crowd.remainingDistance(a), 0.1f);
}

TEST(NavCrowdWalk, StopsAtOnceAndTeleportsOnlyOntoTheMesh) {
    const NavMesh mesh = bake(floorWithWall(false));
    NavCrowd crowd(mesh);
    const int a = crowd.add({-8, 0, 0}, {});
    ASSERT_GE(a, 0);
    crowd.setTarget(a, {8, 0, 0});
    walk(crowd, 1);
    // Taken before the stop, so any coasting during the next 60 updates would show in the
    // comparison.
    const Vec3 stopped = crowd.position(a);
    EXPECT_GT(stopped.x, -6.f);
    crowd.stop(a);
    walk(crowd, 1);
    EXPECT_LT(glm::length(crowd.position(a) - stopped), 1e-4f);
    EXPECT_FALSE(crowd.target(a));
    EXPECT_EQ(crowd.remainingDistance(a), 0.f);

    EXPECT_FALSE(crowd.teleport(a, {50, 0, 0}));
    EXPECT_TRUE(crowd.teleport(a, {0, 0, 8}));
    EXPECT_NEAR(crowd.position(a).z, 8, 1e-3f);
}

TEST(NavCrowdWalk, OffMeshTargetsSnapAndOffMeshAgentsAreRefused) {
    const NavMesh mesh = bake(floorWithWall(false));
    NavCrowd crowd(mesh);
    EXPECT_EQ(crowd.add({40, 0, 0}, {}), -1);
    EXPECT_EQ(crowd.add({0, 5, 0}, {}), -1) << "high above the floor";
    const int a = crowd.add({0, 0, 0}, {});
    ASSERT_GE(a, 0);
    // Targets are treated more leniently than agents: this one is 30 m past the edge and 3 m up,
    // yet it is accepted and moved onto the mesh, while agents that far off get -1.
    ASSERT_TRUE(crowd.setTarget(a, {40, 3, 0}));
    ASSERT_TRUE(crowd.target(a));
    EXPECT_NEAR(crowd.target(a)->x, 9.4f, 0.2f) << "nearest point, the radius (and a ledge cell) in from the edge";
    walk(crowd, 5);
    EXPECT_NEAR(crowd.position(a).x, crowd.target(a)->x, 0.1f);
}

// Two 20 x 8 m floors with a 4 m gap between them along z.
NavGeometry twoIslands() {
    // The floors cover z from -10 to -2 and from 2 to 10, so each is walkable but no path joins
    // them.
    NavGeometry g;
    g.addGroundBox({{0, -0.5f, -6}, kNoTurn}, {10, 0.5f, 4});
    g.addGroundBox({{0, -0.5f, 6}, kNoTurn}, {10, 0.5f, 4});
    return g;
}

TEST(NavCrowdWalk, AStillAgentWithoutATargetIsNotPushedByOneWalkingThroughIt) {
    const NavMesh mesh = bake(floorWithWall(false));
    NavCrowd crowd(mesh);
    const int still = crowd.add({0, 0, 0}, {});
    const int walker = crowd.add({-5, 0, 0}, {});
    ASSERT_GE(still, 0);
    ASSERT_GE(walker, 0);
    // The position is read back because `add` may have put the agent at the mesh's height. The
    // comparison after the walk is exact, so even the smallest push fails.
    const Vec3 at = crowd.position(still);
    ASSERT_TRUE(crowd.setTarget(walker, {5, 0, 0}));
    walk(crowd, 5);
    EXPECT_GT(crowd.position(walker).x, 0.5f) << "it got past";
    EXPECT_EQ(crowd.position(still), at);
    EXPECT_EQ(crowd.velocity(still), Vec3(0.f));

    // Given a target of its own it walks again.
    ASSERT_TRUE(crowd.setTarget(still, {0, 0, 5}));
    walk(crowd, 1);
    EXPECT_GT(crowd.position(still).z, 1.f);
}

TEST(NavCrowdWalk, ATeleportStartsAFreshPathToTheSameTarget) {
    const NavMesh mesh = bake(twoIslands());
    NavCrowd crowd(mesh);
    const int a = crowd.add({0, 0, -6}, {});
    ASSERT_GE(a, 0);
    // Accepted although unreachable: the target only has to lie on or near the mesh, and the lack
    // of a way shows later as a partial path.
    ASSERT_TRUE(crowd.setTarget(a, {0, 0, 6}));
    walk(crowd, 0.5f);
    EXPECT_TRUE(crowd.partialPath(a)) << "the other floor cannot be reached from this one";
    const Vec3 target = *crowd.target(a);

    ASSERT_TRUE(crowd.teleport(a, {3, 0, 5}));
    // No update runs between the teleport and these checks, so the teleport itself must clear the
    // partial path and the velocity while keeping the target.
    EXPECT_FALSE(crowd.partialPath(a));
    EXPECT_EQ(crowd.velocity(a), Vec3(0.f));
    ASSERT_TRUE(crowd.target(a));
    EXPECT_LT(glm::length(*crowd.target(a) - target), 1e-3f);
    // From (3, 0, 5) to (0, 0, 6) is about 3.2 m, to be covered to within 0.1 m in these 3 s.
    walk(crowd, 3);
    EXPECT_FALSE(crowd.partialPath(a));
    EXPECT_LT(glm::length(crowd.position(a) - target), 0.1f) << "on the target's floor now";
}

}  // namespace
}  // namespace platform
