// Exact ray and distance tests of single shapes: entry points, normals, the inside rule, rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/ConvexTests.h"
#include "platform/physics/ShapeTests.h"

namespace platform {
namespace {

// Tables of worked cases hold rays, bounds, pair touches and chords against values from plain
// geometry, and SCOPED_TRACE names the failing row. Two random tests then compare the closed
// forms, shapesTouch and slideTouches, with the general convexShapesTouch and convexSweepTouches.
// They count a case only when growing and shrinking both shapes by kClear leaves the general
// answer the same, because near contact the two methods may differ. Both generators have fixed
// seeds, so a reported case number can be run again.
const Pose kOrigin{};

// The rotation defaults to none, so a table row can place a shape in one short expression.
Pose at(glm::vec3 p, glm::quat r = glm::identity<glm::quat>()) { return Pose{p, r}; }

// distance and normal are read only when hits is true, so rows that miss leave them at zero.
struct RayCase {
    const char* name;
    CollisionShape shape;
    Pose pose;
    glm::vec3 origin;
    glm::vec3 dir;
    float maxDistance;
    bool hits;
    float distance;
    glm::vec3 normal;
};

TEST(PhysicsShapeRay, EntryDistanceAndNormal) {
    const auto box = CollisionShape::box({0.5f, 1.f, 0.5f});
    const auto ball = CollisionShape::sphere(1.f);
    const auto pill = CollisionShape::capsule(0.5f, 1.f);  // y from -1.5 to 1.5
    const glm::quat tilt30 = glm::angleAxis(glm::radians(30.f), glm::vec3{1, 0, 0});
    // The tilted row is a box with half depth 1: straight up from its centre the top face is 1 /
    // cos 30, about 1.155, away. With half depth 0.5 the side face would come first, at 0.5 / sin
    // 30 = 1. For the cap hit from the side, the ray at y 1.3 is 0.3 above the cap's centre at y
    // 1, so it enters at x -sqrt(0.25 - 0.09) = -0.4. That gives distance 4.6 and normal (-0.4,
    // 0.3) / 0.5.
    const RayCase cases[] = {
        {"box front face", box, kOrigin, {0, 0, -5}, {0, 0, 1}, 10, true, 4.5f, {0, 0, -1}},
        {"box top face", box, kOrigin, {0, 5, 0}, {0, -1, 0}, 10, true, 4.f, {0, 1, 0}},
        {"box beyond reach", box, kOrigin, {0, 0, -5}, {0, 0, 1}, 4.4f, false, 0, {}},
        {"box behind origin", box, kOrigin, {0, 0, 5}, {0, 0, 1}, 10, false, 0, {}},
        {"box passes above", box, kOrigin, {0, 1.01f, -5}, {0, 0, 1}, 10, false, 0, {}},
        {"box origin inside", box, kOrigin, {0, 0.5f, 0}, {0, 0, 1}, 10, false, 0, {}},
        {"box tilted top face", CollisionShape::box({0.5f, 1.f, 1.f}), at({0, 0, 0}, tilt30),
         {0, 5, 0}, {0, -1, 0}, 10, true, 5.f - 1.f / std::cos(glm::radians(30.f)),
         tilt30 * glm::vec3{0, 1, 0}},
        {"sphere", ball, at({0, 0, 10}), {0, 0, 0}, {0, 0, 1}, 20, true, 9.f, {0, 0, -1}},
        {"sphere origin inside", ball, at({0, 0, 0.5f}), {0, 0, 0}, {0, 0, 1}, 20, false, 0, {}},
        {"sphere grazing miss", ball, at({0, 1.01f, 5}), {0, 0, 0}, {0, 0, 1}, 20, false, 0, {}},
        {"capsule side", pill, kOrigin, {-5, 1, 0}, {1, 0, 0}, 10, true, 4.5f, {-1, 0, 0}},
        {"capsule top cap", pill, kOrigin, {0, 5, 0}, {0, -1, 0}, 10, true, 3.5f, {0, 1, 0}},
        {"capsule cap from side", pill, kOrigin, {-5, 1.3f, 0}, {1, 0, 0}, 10, true, 4.6f,
         {-0.8f, 0.6f, 0}},
        {"capsule above cap", pill, kOrigin, {-5, 2.01f, 0}, {1, 0, 0}, 10, false, 0, {}},
        {"capsule origin inside", pill, kOrigin, {0, 1.2f, 0}, {1, 0, 0}, 10, false, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The direction is made a unit vector here, so the expected distances are plain lengths.
        const auto hit = raycastShape(c.shape, c.pose, c.origin, glm::normalize(c.dir), c.maxDistance);
        // A wrong answer ends the whole test at this row, before an empty hit could be read.
        ASSERT_EQ(hit.has_value(), c.hits);
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4f);
    }
}

TEST(PhysicsShapeDistance, SphereTouchIsInclusiveAndExact) {
    const auto box = CollisionShape::box({1.f, 1.f, 1.f});
    const Pose tilted = at({0, 0, 0}, glm::angleAxis(glm::radians(30.f), glm::vec3{0, 0, 1}));
    // The nearest point of the rotated box to a point far along its local +x axis is on that face.
    const glm::vec3 farOut = tilted.rotation * glm::vec3{4.9f, 0, 0};
    // The point is 4.9 out and the face 1 out, which leaves 3.9. The radii lie 0.01 to either side
    // of it.
    EXPECT_TRUE(sphereTouchesShape(box, tilted, farOut, 3.91f));
    EXPECT_FALSE(sphereTouchesShape(box, tilted, farOut, 3.89f));

    const auto pill = CollisionShape::capsule(0.5f, 1.f, 2);  // along z
    // The capsule ends at z 1.5, exactly 2.0 from the point, so an equal distance counts as a
    // touch.
    EXPECT_TRUE(sphereTouchesShape(pill, kOrigin, {0, 0, 3.5f}, 2.0f));
    EXPECT_FALSE(sphereTouchesShape(pill, kOrigin, {0, 0, 3.5f}, 1.9f));
    EXPECT_TRUE(sphereTouchesShape(pill, kOrigin, {0, 0, 0}, 0.f)) << "centre inside touches";
}

TEST(PhysicsShapeBounds, CoverRotatedShapes) {
    const Pose yaw45 = at({1, 2, 3}, glm::angleAxis(glm::radians(45.f), glm::vec3{0, 1, 0}));
    const Aabb box = shapeBounds(CollisionShape::box({1, 1, 1}), yaw45);
    // Turned 45 degrees about y, the box reaches cos 45 + sin 45 = 1.41421 along x, while its
    // height stays 1. The position is subtracted because the bounds are in world space.
    EXPECT_NEAR(box.max.x - 1, 1.41421f, 1e-4f);
    EXPECT_NEAR(box.max.y - 2, 1.f, 1e-4f);
    const Pose lying = at({0, 0, 0}, glm::angleAxis(glm::radians(90.f), glm::vec3{0, 0, 1}));
    const Aabb pill = shapeBounds(CollisionShape::capsule(0.5f, 1.f), lying);
    // The quarter turn about z lays the capsule's axis along x, so x takes the half length plus
    // the radius, 1 + 0.5, and y only the radius.
    EXPECT_NEAR(pill.max.x, 1.5f, 1e-4f);
    EXPECT_NEAR(pill.max.y, 0.5f, 1e-4f);
}

// The loop tests each row in both orders, so neither a nor b has a special role.
struct PairCase {
    const char* name;
    CollisionShape a;
    Pose pa;
    CollisionShape b;
    Pose pb;
    bool touch;
};

TEST(PhysicsShapePairs, ClosedFormCases) {
    const auto cube = CollisionShape::box({0.5f, 0.5f, 0.5f});
    // A box may have no thickness. Two plates in one plane overlap by exactly zero along z, and
    // that must count as contact, so only their x and y ranges decide.
    const auto plate = CollisionShape::box({1.f, 1.f, 0.f});
    const auto ball = CollisionShape::sphere(0.5f);
    const auto pill = CollisionShape::capsule(0.25f, 1.f, 0);  // along x, ends at x = +-1.25
    const glm::quat yaw45 = glm::angleAxis(glm::radians(45.f), glm::vec3{0, 1, 0});
    const glm::quat roll45 = glm::angleAxis(glm::radians(45.f), glm::vec3{0, 0, 1});
    const glm::quat pitch45 = glm::angleAxis(glm::radians(45.f), glm::vec3{1, 0, 0});
    const float edge = 0.5f * std::sqrt(2.f);  // a 45-degree cube's edge, out from its centre
    // Many rows come in pairs just inside and just outside contact. The ball sits 0.49 or 0.51
    // from the cube's corner against a radius of 0.5, and the capsule 0.24 or 0.26 from the edge
    // against 0.25. In the first row the faces meet at exactly x 0.5, and that is a touch.
    const PairCase cases[] = {
        {"cubes face to face touch", cube, kOrigin, cube, at({1.f, 0, 0}), true},
        {"cubes a hair apart", cube, kOrigin, cube, at({1.001f, 0, 0}), false},
        // Two edges crossing at right angles: only the axis across both edges separates them.
        {"crossed edges apart", cube, at({0, 0, 0}, roll45), cube, at({0, 2 * edge + 0.01f, 0}, pitch45), false},
        {"crossed edges meet", cube, at({0, 0, 0}, roll45), cube, at({0, 2 * edge - 0.01f, 0}, pitch45), true},
        {"corner into face", cube, at({0, 0, 0}, roll45), cube, at({edge + 0.49f, 0, 0}), true},
        {"corner short of face", cube, at({0, 0, 0}, roll45), cube, at({edge + 0.51f, 0, 0}), false},
        {"plates side by side in one plane", plate, kOrigin, plate, at({2.01f, 0, 0}), false},
        {"plates overlapping in one plane", plate, kOrigin, plate, at({1.99f, 0.5f, 0}), true},
        {"plate through a cube", plate, kOrigin, cube, at({0.5f, 0.5f, 0}), true},
        {"ball on a cube's corner", cube, kOrigin, ball, at(glm::vec3{0.5f} + glm::vec3{0.49f / std::sqrt(3.f)}), true},
        {"ball off a cube's corner", cube, kOrigin, ball, at(glm::vec3{0.5f} + glm::vec3{0.51f / std::sqrt(3.f)}), false},
        {"capsule along a face", cube, kOrigin, pill, at({0, 0.74f, 0}), true},
        {"capsule just above a face", cube, kOrigin, pill, at({0, 0.76f, 0}), false},
        {"capsule end cap on a face", cube, kOrigin, pill, at({1.74f, 0, 0}), true},
        {"capsule across an edge", cube, kOrigin, pill, at({0, 0.5f + 0.24f / std::sqrt(2.f), 0.5f + 0.24f / std::sqrt(2.f)}), true},
        {"capsule past an edge", cube, kOrigin, pill, at({0, 0.5f + 0.26f / std::sqrt(2.f), 0.5f + 0.26f / std::sqrt(2.f)}), false},
        {"capsule through a cube", cube, kOrigin, pill, at({0, 0.2f, 0}, yaw45), true},
        {"crossed capsules", pill, kOrigin, pill, at({0, 0.49f, 0}, yaw45), true},
        {"crossed capsules apart", pill, kOrigin, pill, at({0, 0.51f, 0}, yaw45), false},
        {"capsules end to end", pill, kOrigin, pill, at({2.49f, 0, 0}), true},
        {"capsule and ball", pill, kOrigin, ball, at({1.f, 0.74f, 0}), true},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shapesTouch(c.a, c.pa, c.b, c.pb), c.touch);
        EXPECT_EQ(shapesTouch(c.b, c.pb, c.a, c.pa), c.touch) << "either way round";
    }
}

// It must stay below 0.1, the smallest size randomShape draws: 0.1 - 0.03 leaves 0.07, so a shrunk
// shape never gets a negative extent.
constexpr float kClear = 0.03f;

// Changes a copy, and both fields whatever the kind, so callers need not tell the shapes apart. A
// negative amount shrinks.
CollisionShape grown(CollisionShape s, float by) {
    s.halfExtents += Vec3{by};
    s.radius += by;
    return s;
}

// Draws the three kinds equally often, and for a capsule also one of the three axes.
CollisionShape randomShape(std::mt19937& rng) {
    std::uniform_real_distribution<float> size(0.1f, 1.5f);
    switch (rng() % 3) {
        case 0: return CollisionShape::box({size(rng), size(rng), size(rng)});
        case 1: return CollisionShape::sphere(size(rng));
        default: return CollisionShape::capsule(size(rng), size(rng), static_cast<int>(rng() % 3));
    }
}

Pose randomPose(std::mt19937& rng, float spread) {
    // Each coordinate is drawn on its own, so positions fill a cube of half size spread around the
    // origin. Four normal values scaled to unit length give a rotation with no preferred
    // direction.
    std::uniform_real_distribution<float> coord(-spread, spread);
    std::normal_distribution<float> q;
    return at({coord(rng), coord(rng), coord(rng)}, glm::normalize(glm::quat(q(rng), q(rng), q(rng), q(rng))));
}

// Where the general search's answer is clear (the same with both shapes 3 cm bigger and 3 cm
// smaller: it rounds a box's edges by its 4 cm margin), the closed forms give it too.
TEST(PhysicsShapePairs, ClosedFormsAgreeWithTheGeneralSearch) {
    std::mt19937 rng(7);
    int clear = 0;
    int touching = 0;
    for (int i = 0; i < 4000; ++i) {
        const CollisionShape a = randomShape(rng);
        const CollisionShape b = randomShape(rng);
        // The first shape stays near the origin and the second ranges up to 2.5 along each axis.
        // With sizes up to 1.5 this yields plenty of pairs that touch and plenty that do not.
        const Pose pa = randomPose(rng, 0.2f);
        const Pose pb = randomPose(rng, 2.5f);
        const bool big = convexShapesTouch(grown(a, kClear), pa, grown(b, kClear), pb);
        const bool small = convexShapesTouch(grown(a, -kClear), pa, grown(b, -kClear), pb);
        // The grown pair touches and the shrunk one does not, so the true contact lies within the
        // margin and the general search cannot settle it.
        if (big != small) continue;
        ++clear;
        // Adds 1 for a touch and 0 otherwise. From here big and small are equal, so either one is
        // the reference answer.
        touching += big;
        ASSERT_EQ(shapesTouch(a, pa, b, pb), big) << "case " << i;
    }
    // These bounds keep the test from passing on too little: over 3500 of the 4000 cases must be
    // clear, with more than 1000 touching and more than 1000 apart.
    EXPECT_GT(clear, 3500);
    EXPECT_GT(touching, 1000);
    EXPECT_LT(touching, clear - 1000);
}

TEST(PhysicsShapePairs, ClosedSlidesAgreeWithTheGeneralSweep) {
    std::mt19937 rng(11);
    int answered = 0;
    int touching = 0;
    for (int i = 0; i < 4000; ++i) {
        CollisionShape a = randomShape(rng);
        // Only boxes and spheres are slid in this test, so a drawn capsule becomes a box.
        if (a.kind == ShapeKind::Capsule) a = CollisionShape::box(a.halfExtents);
        const CollisionShape b = randomShape(rng);
        const Pose from = randomPose(rng, 3.f);
        // The end is the start mirrored through the origin, then shifted by up to 1 along each
        // axis, so the path passes near the origin, where the other shape lies. The rotation is
        // copied unchanged because the closed form covers only slides without a turn.
        const Pose to{-from.position + randomPose(rng, 1.f).position, from.rotation};
        const Pose pb = randomPose(rng, 1.5f);
        const auto closed = slideTouches(a, from, to, b, pb);
        // An empty optional means that no closed form applies, which is different from false, a
        // definite miss. These cases have nothing to compare, so they leave the loop here.
        if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Capsule) {
            EXPECT_FALSE(closed.has_value()) << "no closed form for a box sliding past a capsule";
            continue;
        }
        // Every other pairing must have an answer, and this also guards the read of *closed below.
        ASSERT_TRUE(closed.has_value()) << "case " << i << " kinds " << int(a.kind) << "," << int(b.kind);
        // The general cast finds no hit when the shapes already touch where it starts.
        auto general = [&](float by) {
            return convexShapesTouch(grown(a, by), from, grown(b, by), pb) ||
                   convexSweepTouches(grown(a, by), from, to, grown(b, by), pb);
        };
        const bool big = general(kClear);
        const bool small = general(-kClear);
        if (big != small) continue;
        ++answered;
        touching += big;
        ASSERT_EQ(*closed, big) << "case " << i;
    }
    // The bound is lower than in the pair test because a box sliding past a capsule, about two
    // cases in nine, never gets this far.
    EXPECT_GT(answered, 2000);
    EXPECT_GT(touching, 500);
    EXPECT_LT(touching, answered - 500);
    // The two poses differ by a 10 degree turn, so the answer must be empty even for these boxes.
    const Pose turned = at({1, 0, 0}, glm::angleAxis(glm::radians(10.f), glm::vec3{0, 1, 0}));
    EXPECT_FALSE(slideTouches(CollisionShape::box({1, 1, 1}), kOrigin, turned, CollisionShape::box({1, 1, 1}),
                              at({5, 0, 0}))
                     .has_value())
        << "a turning slide has no closed form";
}

// halfChord measures from the shape's centre to its surface along a direction. On the diagonal, a
// capsule of radius 1 reaches its side at height 1. With half length 2 that point is still on the
// wall, giving sqrt(2). With half length 0.5 it lies past the wall's end, so the cap decides:
// 0.354 + sqrt(0.875), about 1.289.
TEST(PhysicsShapePairs, HalfChordThroughTheCentre) {
    // The quarter turn puts the box's length along x, so along z only its half width of 0.1 is
    // left.
    const glm::quat yaw90 = glm::angleAxis(glm::radians(90.f), glm::vec3{0, 1, 0});
    const glm::vec3 diagonal = glm::normalize(glm::vec3{1, 1, 0});
    struct Case {
        const char* name;
        CollisionShape shape;
        Pose pose;
        glm::vec3 dir;
        float half;
    } cases[] = {
        {"box along its length", CollisionShape::box({0.1f, 0.1f, 0.35f}), kOrigin, {0, 0, 1}, 0.35f},
        {"box turned across its length", CollisionShape::box({0.1f, 0.1f, 0.35f}), at({0, 0, 0}, yaw90), {0, 0, 1}, 0.1f},
        {"box corner to corner", CollisionShape::box({1, 1, 1}), kOrigin, diagonal, std::sqrt(2.f)},
        {"sphere", CollisionShape::sphere(0.3f), kOrigin, diagonal, 0.3f},
        {"capsule along its axis", CollisionShape::capsule(0.2f, 1.f), kOrigin, {0, 1, 0}, 1.2f},
        {"capsule across", CollisionShape::capsule(0.2f, 1.f), kOrigin, {1, 0, 0}, 0.2f},
        {"capsule out through its wall", CollisionShape::capsule(1.f, 2.f), kOrigin, diagonal, std::sqrt(2.f)},
        {"capsule out through its cap", CollisionShape::capsule(1.f, 0.5f), kOrigin, diagonal,
         0.5f / std::sqrt(2.f) + std::sqrt(1.f - 0.125f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(halfChord(c.shape, c.pose, c.dir), c.half, 1e-5f);
    }
}

}  // namespace
}  // namespace platform
