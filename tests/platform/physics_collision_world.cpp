// The collision world on its own: nearest hits, masks, moving and resizing bodies, sphere
// overlaps in a stable order, and trigger touches with sweeps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/physics/CollisionWorld.h"
#include "platform/physics/TriggerTracker.h"

namespace platform {
namespace {

// `half` holds half sizes, so {1, 1, 1} is a box 2 m wide. `layerBit` is a mask and not a layer
// number, and `order` is the key that sorts overlap results.
BodyDesc boxAt(glm::vec3 p, glm::vec3 half, std::uint32_t layerBit = 1, std::uint64_t order = 0) {
    BodyDesc d;
    d.shape = CollisionShape::box(half);
    d.pose.position = p;
    d.layerBits = layerBit;
    d.order = order;
    return d;
}

TEST(PhysicsCollisionWorld, NearestHitWinsAndMaskFilters) {
    CollisionWorld world;
    // The farther box is added first, so picking the first body added would give the wrong answer.
    // The near face of the other is at 5 - 1 = 4, which gives the distance and the hit point.
    const BodyId far = world.add(boxAt({0, 0, 10}, {1, 1, 1}, 1u << 0));
    const BodyId near = world.add(boxAt({0, 0, 5}, {1, 1, 1}, 1u << 3));
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100, {});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, near);
    EXPECT_FLOAT_EQ(hit->distance, 4.f);
    EXPECT_FLOAT_EQ(hit->point.z, 4.f);
    EXPECT_FLOAT_EQ(hit->normal.z, -1.f);

    // The direction has length 2 here: a ray need not be given as a unit vector.
    const auto masked = world.raycast({0, 0, 0}, {0, 0, 2}, 100, {~(1u << 3), true});
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->body, far) << "the masked-out nearer box is passed through";
    // The range ends 0.1 m before the nearer face at 4; the query below fails for another reason,
    // as neither box is on layer 7.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 3.9f, {}));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, {1u << 7, true}));
}

TEST(PhysicsCollisionWorld, TriggersCanBeLeftOutOfQueries) {
    CollisionWorld world;
    BodyDesc zone = boxAt({0, 0, 5}, {1, 1, 1});
    zone.trigger = true;
    const BodyId zoneId = world.add(zone);
    const BodyId wall = world.add(boxAt({0, 0, 10}, {1, 1, 1}));
    // An empty filter includes triggers, so the zone is hit first; with false as the second field
    // the ray goes through it to the wall.
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100, {})->body, zoneId);
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100, {~0u, false})->body, wall);
}

TEST(PhysicsCollisionWorld, RayInsideABodyFindsTheNextOne) {
    CollisionWorld world;
    // The ray starts at this box's centre, and a body that contains the origin gives no hit, not
    // even where the ray leaves it.
    world.add(boxAt({0, 0, 0}, {1, 1, 1}));
    const BodyId next = world.add(boxAt({0, 0, 5}, {1, 1, 1}));
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100, {});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, next);
}

TEST(PhysicsCollisionWorld, MovedAndResizedBodiesAreFoundAtOnce) {
    CollisionWorld world;
    const BodyId id = world.add(boxAt({0, 0.375f, 0}, {0.5f, 0.375f, 0.5f}));
    const glm::vec3 origin{-5, 1.5f, 0};
    EXPECT_FALSE(world.raycast(origin, {1, 0, 0}, 10, {}));
    // Both changes are needed to reach the ray at y = 1.5. The old box ends at 0.75, and the
    // taller shape about the old centre would end at 0.375 + 0.95 = 1.325; after the move it
    // reaches 1.9.
    world.setShape(id, CollisionShape::box({0.5f, 0.95f, 0.5f}));
    world.setPose(id, {{0, 0.95f, 0}, glm::identity<glm::quat>()});
    ASSERT_TRUE(world.raycast(origin, {1, 0, 0}, 10, {}));

    // The near face is now at x = 19.5, which is 24.5 m from the origin: out of reach at 10 and
    // found at 30.
    world.setPose(id, {{20, 0.95f, 0}, glm::identity<glm::quat>()});
    EXPECT_FALSE(world.raycast(origin, {1, 0, 0}, 10, {}));
    EXPECT_TRUE(world.raycast(origin, {1, 0, 0}, 30, {}));
}

TEST(PhysicsCollisionWorld, BadQueriesAndPosesAnswerNothing) {
    CollisionWorld world;
    const BodyId id = world.add(boxAt({0, 0, 5}, {1, 1, 1}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 10, {}));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, -1, {}));
    EXPECT_FALSE(world.raycast({nan, 0, 0}, {0, 0, 1}, 10, {}));
    // An infinite range is valid, unlike the zero direction, the negative range and the NaN origin
    // above.
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity(), {}));
    EXPECT_FALSE(world.setPose(id, {{nan, 0, 0}, glm::identity<glm::quat>()}));
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 10, {})) << "a refused pose keeps the old one";
    std::vector<BodyHit> found;
    // The sphere is centred inside the box, so only the negative radius can make the result empty.
    world.overlapSphere({0, 0, 5}, -1, {}, found);
    EXPECT_TRUE(found.empty());
    world.remove(id);
    // Removing an id a second time is allowed and changes nothing.
    world.remove(id);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 10, {}));
}

TEST(PhysicsCollisionWorld, OverlapIsExactAndInStableOrder) {
    CollisionWorld world;
    // Unit boxes whose nearest faces are 3.9 m and 4.1 m from the centre, a sphere at 3.99 m.
    const BodyId in = world.add(boxAt({4.4f, 0, 0}, {0.5f, 0.5f, 0.5f}, 1, 30));
    world.add(boxAt({-4.6f, 0, 0}, {0.5f, 0.5f, 0.5f}, 1, 10));
    BodyDesc ball;
    ball.shape = CollisionShape::sphere(1);
    ball.pose.position = {0, 0, 4.99f};
    ball.order = 20;
    const BodyId ballId = world.add(ball);
    // This box is nearest to the centre and has the lowest order key, 5, so it would come first if
    // the mask failed to drop it.
    const BodyId masked = world.add(boxAt({0, 1, 0}, {0.5f, 0.5f, 0.5f}, 1u << 4, 5));

    std::vector<BodyHit> found;
    world.overlapSphere({0, 0, 0}, 4, {~(1u << 4), true}, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].body, ballId) << "ascending order key, not distance or insertion";
    EXPECT_EQ(found[1].body, in);
    EXPECT_NEAR(found[1].distance, 3.9f, 1e-5f);
    // The vector still holds two hits from the last call; a size of 3 shows that each query
    // replaces the contents and does not append.
    world.overlapSphere({0, 0, 0}, 4, {}, found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].body, masked);
}

// A 10 cm cube that is a trigger, small enough to jump over a thin wall between two passes.
BodyDesc bulletAt(glm::vec3 p) {
    BodyDesc d = boxAt(p, {0.05f, 0.05f, 0.05f});
    d.trigger = true;
    return d;
}

TEST(PhysicsCollisionWorld, FastTriggerIsSweptThroughAThinCollider) {
    CollisionWorld world;
    const BodyId wall = world.add(boxAt({0, 0, 0}, {1, 1, 0.05f}));
    const BodyId bullet = world.add(bulletAt({0, 0, -0.6f}));
    std::vector<BodyPair> touching;
    // The first pass finds nothing, but it fixes the pose from which the next pass sweeps. Without
    // it the bullet's path would have no recorded start from a pass.
    world.findTriggerTouches(touching);
    EXPECT_TRUE(touching.empty());
    // 60 units a second at 60 frames a second: one unit per frame, straight through the wall.
    world.setPose(bullet, {{0, 0, 0.4f}, glm::identity<glm::quat>()});
    // The bullet spans z from -0.65 to -0.55 before and from 0.35 to 0.45 after, while the wall
    // spans -0.05 to 0.05. Neither pose overlaps, so only the sweep can find this touch.
    world.findTriggerTouches(touching);
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0], (BodyPair{wall, bullet}));
    world.setPose(bullet, {{0, 0, 1.4f}, glm::identity<glm::quat>()});
    // The sweep now starts at 0.4, where the last pass left it, already beyond the wall, so the
    // earlier crossing is not reported again.
    world.findTriggerTouches(touching);
    EXPECT_TRUE(touching.empty());
}

TEST(PhysicsCollisionWorld, SweepMissesWhatIsBesideThePath) {
    CollisionWorld world;
    world.add(boxAt({0.3f, 0, 0}, {0.2f, 1, 0.05f}));
    const BodyId bullet = world.add(bulletAt({0, 0, -0.6f}));
    std::vector<BodyPair> touching;
    world.findTriggerTouches(touching);
    // The same flight as through the thin wall, but 5 cm to the side of the box: a sweep that
    // widened the bullet by that much would touch it.
    world.setPose(bullet, {{0, 0, 0.4f}, glm::identity<glm::quat>()});
    world.findTriggerTouches(touching);
    EXPECT_TRUE(touching.empty()) << "the box starts at x 0.1, the bullet ends at x 0.05";
    world.resetSweep(bullet);
}

TEST(PhysicsCollisionWorld, TeleportedTriggerDoesNotSweep) {
    CollisionWorld world;
    world.add(boxAt({0, 0, 0}, {1, 1, 0.05f}));
    const BodyId zone = world.add(bulletAt({0, 0, -5}));
    world.setPose(zone, {{0, 0, 5}, glm::identity<glm::quat>()});
    // Called after the move, so the straight line from z = -5 to 5, which goes through the wall,
    // is dropped and the next pass starts from the new pose.
    world.resetSweep(zone);
    std::vector<BodyPair> touching;
    world.findTriggerTouches(touching);
    EXPECT_TRUE(touching.empty());
}

// A long bullet (0.25 x 0.25 x 0.7) at 28 units a second: along its length it moves less than its
// own length a frame and is not swept; sideways it moves more than its width and is. Through a
// 1 cm wall, neither way misses at any phase of the start, and beside the wall nothing touches.
TEST(PhysicsCollisionWorld, LongTriggerCrossesAThinWallAtEveryPhase) {
    // One step is 28 / 60 = 0.467 m, between the bullet's 0.25 m width and 0.7 m length. The paths
    // that touch run 0.9 m off centre, inside the wall's 1 m. The others just clear it: 1.13 -
    // 0.125 = 1.005 and 1.36 - 0.35 = 1.01.
    struct Case {
        const char* name;
        glm::vec3 wallHalf;
        glm::vec3 step;
        glm::vec3 off;  // of the path from the wall's centre, across the flight
        int touches;
    } cases[] = {
        {"along its length", {1, 1, 0.005f}, {0, 0, 28.f / 60}, {0, 0.9f, 0}, 1},
        {"sideways", {0.005f, 1, 1}, {28.f / 60, 0, 0}, {0, 0, 0.9f}, 1},
        {"along its length, beside", {1, 1, 0.005f}, {0, 0, 28.f / 60}, {0, 1.13f, 0}, 0},
        {"sideways, beside", {0.005f, 1, 1}, {28.f / 60, 0, 0}, {0, 0, 1.36f}, 0},
    };
    for (const Case& c : cases) {
        for (const float phase : {0.f, 0.1f, 0.33f, 0.5f, 0.77f, 0.99f}) {
            SCOPED_TRACE(std::string(c.name) + " phase " + std::to_string(phase));
            CollisionWorld world;
            const BodyId wall = world.add(boxAt({0, 0, 0}, c.wallHalf));
            // The start lies 3 m and a part of a step before the wall, so the phase shifts where
            // the poses fall around it. Fifteen steps cover 7 m, enough for the bullet to pass
            // right through and leave at every phase.
            glm::vec3 at = -glm::normalize(c.step) * (3.f + phase * glm::length(c.step)) + c.off;
            BodyDesc bullet = boxAt(at, {0.125f, 0.125f, 0.35f});
            bullet.trigger = true;
            const BodyId id = world.add(bullet);
            std::vector<BodyPair> touching;
            int entries = 0;
            bool before = false;
            for (int frame = 0; frame < 16; ++frame) {
                world.findTriggerTouches(touching);
                const bool now = !touching.empty();
                if (now) {
                    EXPECT_EQ(touching[0], (BodyPair{wall, id}));
                }
                // Counts only a change from not touching to touching. Lengthwise the bullet can
                // touch in two passes running, as 0.71 m of contact is more than one step, and
                // that must count as one entry.
                entries += now && !before;
                before = now;
                at += c.step;
                world.setPose(id, {at, glm::identity<glm::quat>()});
            }
            EXPECT_EQ(entries, c.touches);
        }
    }
}

// Triggers are kept apart from the solid bodies: switching a body between the two, changing a
// trigger's layer, and two fast triggers crossing each other must look as before to every query.
TEST(PhysicsCollisionWorld, TriggersAndSolidsSwitchAndMeetEachOther) {
    CollisionWorld world;
    BodyDesc zone = boxAt({0, 0, 5}, {1, 1, 1}, 1u << 2);
    zone.trigger = true;
    const BodyId id = world.add(zone);
    const QueryFilter allLayers{~0u, true};
    // The results of these raycasts are used without a check for a hit, so each must find the
    // body.
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100, allLayers)->body, id);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, {1u << 0, true})) << "masked out by its layer";
    world.setLayerBits(id, 1u << 0);
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100, {1u << 0, true})->body, id) << "found on its new layer";
    world.setTrigger(id, false);
    // The filter leaves triggers out, so the body is found only if it really moved over to the
    // solids, with its new layer kept.
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100, {1u << 0, false})->body, id) << "now solid";
    std::vector<BodyHit> found;
    world.overlapSphere({0, 0, 5}, 0.5f, {~0u, false}, found);
    ASSERT_EQ(found.size(), 1u);
    world.setTrigger(id, true);
    world.overlapSphere({0, 0, 5}, 0.5f, {~0u, false}, found);
    EXPECT_TRUE(found.empty()) << "a trigger again, left out";
    world.overlapSphere({0, 0, 5}, 0.5f, allLayers, found);
    ASSERT_EQ(found.size(), 1u);
    // Removed while it is a trigger, after several switches: a leftover entry on either side would
    // still be hit by the ray below.
    world.remove(id);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, allLayers));

    // Two small fast triggers flying through each other between two passes, and one flying past.
    const BodyId a = world.add(bulletAt({-0.5f, 0, 20}));
    const BodyId b = world.add(bulletAt({0.5f, 0, 20}));
    const BodyId past = world.add(bulletAt({0.5f, 1, 20}));
    std::vector<BodyPair> touching;
    world.findTriggerTouches(touching);
    EXPECT_TRUE(touching.empty());
    // The two bullets swap places, 1 m each way. They are apart in both poses, so the touch exists
    // only if both movements are taken into account. The third crosses at y = 1, leaving 0.9 m
    // between the boxes.
    world.setPose(a, {{0.5f, 0, 20}, glm::identity<glm::quat>()});
    world.setPose(b, {{-0.5f, 0, 20}, glm::identity<glm::quat>()});
    world.setPose(past, {{-0.5f, 1, 20}, glm::identity<glm::quat>()});
    world.findTriggerTouches(touching);
    const std::vector<BodyPair> crossed{{a, b}};
    EXPECT_EQ(touching, crossed);
}

TEST(PhysicsCollisionWorld, TouchesNeedPenetrationAndSkipTheSameOwner) {
    CollisionWorld world;
    int ownerA = 0;
    BodyDesc zone = boxAt({0, 0, 0}, {1, 1, 1});
    zone.trigger = true;
    zone.owner = &ownerA;
    const BodyId zoneId = world.add(zone);
    BodyDesc own = boxAt({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    // This box lies wholly inside the zone, so only the shared owner keeps the pair out of the
    // result.
    own.owner = &ownerA;
    world.add(own);
    const BodyId gap = world.add(boxAt({1.6f, 0, 0}, {0.5f, 0.5f, 0.5f}));  // 0.1 m apart
    BodyDesc otherZone = boxAt({0, 1.9f, 0}, {1, 1, 1});
    otherZone.trigger = true;
    const BodyId otherZoneId = world.add(otherZone);
    BodyDesc ball;
    ball.shape = CollisionShape::sphere(0.5f);
    ball.pose.position = {-1.45f, 0, 0};
    const BodyId ballId = world.add(ball);

    std::vector<BodyPair> touching;
    world.findTriggerTouches(touching);
    // The second zone starts at y = 0.9 and the ball ends at x = -0.95, so both reach into the
    // first zone, which ends at 1. Two triggers make a pair as well as a trigger and a solid, and
    // the comparison also fixes the order of the pairs.
    const std::vector<BodyPair> expected{{zoneId, otherZoneId}, {zoneId, ballId}};
    EXPECT_EQ(touching, expected);
    // The box now starts at 1.45 - 0.5 = 0.95 and reaches 5 cm into the zone, which adds the third
    // pair.
    world.setPose(gap, {{1.45f, 0, 0}, glm::identity<glm::quat>()});
    world.findTriggerTouches(touching);
    EXPECT_EQ(touching.size(), 3u);
}

TEST(PhysicsTriggerTracker, OnePairOneEntryUntilItSeparates) {
    // The tracker works on plain pairs without a world. Each update takes the full list of pairs
    // touching now, compares it with the previous one and leaves only the new pairs in `entered`,
    // replacing what was there.
    TriggerTracker tracker;
    std::vector<BodyPair> entered;
    const BodyPair ab{1, 2};
    const BodyPair ac{1, 3};
    tracker.update({ab}, entered);
    EXPECT_EQ(entered, std::vector<BodyPair>{ab});
    tracker.update({ab, ac}, entered);
    EXPECT_EQ(entered, std::vector<BodyPair>{ac});
    tracker.update({ab, ac}, entered);
    EXPECT_TRUE(entered.empty());
    // The pair `ab` has separated. That is not reported, but it is forgotten, so its return in the
    // next update counts as a new entry.
    tracker.update({ac}, entered);
    EXPECT_TRUE(entered.empty());
    tracker.update({ab, ac}, entered);
    EXPECT_EQ(entered, std::vector<BodyPair>{ab});
}

}  // namespace
}  // namespace platform
