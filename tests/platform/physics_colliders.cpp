// Collider components in a running engine: what rays and overlaps see (layers, masks, disabled
// colliders, inactive objects, run-time resizes and moves, scale), bad sizes, and scene files.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace platform {
namespace {

// Places colliders in a running engine and checks what ray casts and sphere overlaps report about
// them. Helpers create named boxes and reduce a query to a collider pointer or a list of names, so
// a test reads as a change followed by a query. Most changes are queried without a step in
// between, which means the physics world must catch up with moves, sizes and switches when it is
// asked. Destroying an object is the exception: a step follows before the next query.
class Colliders : public ::testing::Test {
protected:
    BoxCollider& box(const char* name, Vec3 position, Vec3 size, int layer = 0) {
        SceneObject& o = engine.scene().createObject(name);
        // Layer and position are set before the collider is added, so it starts out in its final
        // place. The size follows afterwards, so for a moment the collider has its default size.
        o.setLayer(layer);
        o.transform().setPosition(position);
        BoxCollider& b = o.addComponent<BoxCollider>();
        b.setSize(size);
        return b;
    }
    PhysicsWorld& physics() { return engine.service<PhysicsWorld>(); }
    std::vector<std::string> overlapNames(Vec3 c, float r, std::uint32_t mask = kAllLayers) {
        std::vector<std::string> names;
        // Names are kept in the order the query returns them, which lets a test check the order as
        // well as the set.
        for (Collider* hit : physics().overlapSphere(c, r, mask)) names.push_back(hit->object().name());
        return names;
    }
    Collider* rayHit(Vec3 origin, Vec3 dir, float length = 100, std::uint32_t mask = kDefaultRaycastMask) {
        const auto hit = physics().raycast(origin, dir, length, mask);
        // A miss becomes null, so a test can compare against an expected collider or nullptr in
        // one line.
        return hit ? hit->collider : nullptr;
    }

    Engine engine;
};

TEST_F(Colliders, NearestHitWinsAndTheMaskFilters) {
    BoxCollider& far = box("Far", {0, 1, 20}, {2, 2, 2});
    BoxCollider& near = box("Near", {0, 1, 10}, {2, 2, 2}, 8);
    BoxCollider& ghost = box("Ghost", {0, 1, 5}, {2, 2, 2}, Layers::kIgnoreRaycast);

    const auto hit = physics().raycast({0, 1, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near) << "the default mask passes the ignore-ray-cast layer";
    // The box is 2 m deep around z = 10, so its near face is at z = 9 and faces back along the
    // ray, hence the normal of -1.
    EXPECT_FLOAT_EQ(hit->distance, 9);
    EXPECT_FLOAT_EQ(hit->point.z, 9);
    EXPECT_FLOAT_EQ(hit->normal.z, -1);
    EXPECT_EQ(rayHit({0, 1, 0}, {0, 0, 1}, 100, kAllLayers), &ghost);
    // Removing layer 8 takes Near out. The default mask has to stay in the expression:
    // ~layerBit(8) alone would let Ghost's layer through again, and Ghost at z = 5 would win over
    // Far.
    EXPECT_EQ(rayHit({0, 1, 0}, {0, 0, 1}, 100, ~layerBit(8) & kDefaultRaycastMask), &far);
    EXPECT_EQ(rayHit({0, 1, 0}, {0, 0, 1}, 100, layerBit(5)), nullptr);
    // 8.9 m ends just short of the near face at 9 m.
    EXPECT_EQ(rayHit({0, 1, 0}, {0, 0, 1}, 8.9f), nullptr) << "beyond the length";

    // The ray starts inside Near: Near is not hit, Far is.
    EXPECT_EQ(rayHit({0, 1, 10}, {0, 0, 1}), &far);
}

TEST_F(Colliders, DisabledCollidersAndInactiveObjectsTakeNoPart) {
    BoxCollider& a = box("A", {0, 0, 10}, {2, 2, 2});
    BoxCollider& b = box("B", {0, 0, 20}, {2, 2, 2});
    SceneObject& parent = engine.scene().createObject("Parent");
    BoxCollider& c = box("C", {0, 0, 30}, {2, 2, 2});
    // The parent sits at the origin, so C stays at z = 30 when it is attached.
    c.transform().setParent(&parent.transform());

    a.setEnabled(false);
    // The boxes stand in a row, so taking out the front one uncovers the next. The three of them
    // leave in three ways: a disabled collider, an inactive object and an inactive parent.
    EXPECT_EQ(rayHit({0, 0, 0}, {0, 0, 1}), &b);
    b.object().setActive(false);
    EXPECT_EQ(rayHit({0, 0, 0}, {0, 0, 1}), &c);
    parent.setActive(false);
    EXPECT_EQ(rayHit({0, 0, 0}, {0, 0, 1}), nullptr) << "inactive through its parent";
    // The sphere reaches from z = 5 to 35 and would touch all three boxes.
    EXPECT_TRUE(overlapNames({0, 0, 20}, 15).empty());
    EXPECT_EQ(physics().colliderCount(), 0u);

    a.setEnabled(true);
    parent.setActive(true);
    EXPECT_EQ(rayHit({0, 0, 0}, {0, 0, 1}), &a);
    // B is missing because its object was never made active again.
    EXPECT_EQ(overlapNames({0, 0, 20}, 15), (std::vector<std::string>{"A", "C"}));

    engine.destroy(a.object());
    // The object is removed before the ray is cast again, so the step must come between destroy()
    // and the query.
    engine.step();
    EXPECT_EQ(rayHit({0, 0, 0}, {0, 0, 1}), &c);
}

TEST_F(Colliders, ResizedBoxIsHitOnlyAfterTheResize) {
    // The avatar's pose box: the centre stays, the height follows the pose.
    BoxCollider& pose = box("Avatar", {0, 0, 0}, {1, 0.75f, 1});
    pose.setCenter({0, 0.95f, 0});
    const Vec3 shoulder{-5, 1.5f, 0};
    // At a height of 0.75 around y = 0.95 the box spans y = 0.575 to 1.325, so a ray at 1.5 passes
    // over it. At 1.9 it spans 0 to 1.9 and is hit. No step runs in between: the new size must
    // count for the very next query.
    EXPECT_EQ(rayHit(shoulder, {1, 0, 0}), nullptr);
    pose.setSize({1, 1.9f, 1});
    EXPECT_EQ(rayHit(shoulder, {1, 0, 0}), &pose);
    pose.setSize({1, 0.75f, 1});
    EXPECT_EQ(rayHit(shoulder, {1, 0, 0}), nullptr);
}

TEST_F(Colliders, QueriesSeeTransformsMovedThisFrame) {
    SceneObject& root = engine.scene().createObject("Root");
    BoxCollider& b = box("Child", {0, 0, 10}, {1, 1, 1});
    b.transform().setParent(&root.transform());
    EXPECT_EQ(rayHit({0, 0, 0}, {0, 0, 1}), &b);
    root.transform().setPosition({5, 0, 0});  // moves the child with it
    EXPECT_EQ(rayHit({0, 0, 0}, {0, 0, 1}), nullptr);
    EXPECT_EQ(rayHit({5, 0, 0}, {0, 0, 1}), &b);
    // The scale applies to the child's offset as well as its depth: z = 10 becomes 40 and 1 m
    // becomes 4 m, so the near face is at 38.
    root.transform().setLocalScale({1, 1, 4});  // child now 4 deep around z = 40
    const auto hit = physics().raycast({5, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 38, 1e-4f);
    root.transform().setRotation(angleAxis(90, kUp));  // +z turns to +x
    // The root is still at x = 5, so the child swings round to x = 45 on the x axis, where the ray
    // from the origin meets it.
    EXPECT_EQ(rayHit({0, 0, 0}, {1, 0, 0}), &b);
}

// Queries look only at the colliders below the transforms that moved since the last query; each
// case moves something between two queries and the second must see where the box is now.
TEST_F(Colliders, QueriesFollowEveryKindOfMove) {
    struct Case {
        const char* name;
        void (*move)(SceneObject& grand, SceneObject& parent, SceneObject& boxObject, Engine& engine);
        Vec3 boxNow;  // where a ray along +z must find the box (x, y)
    } cases[] = {
        {"the box itself", [](SceneObject&, SceneObject&, SceneObject& b, Engine&) { b.transform().setLocalPosition({2, 0, 10}); }, {2, 0, 0}},
        {"its grandparent", [](SceneObject& g, SceneObject&, SceneObject&, Engine&) { g.transform().setPosition({0, 3, 0}); }, {0, 3, 0}},
        {"moved off a parent that then moves",
         [](SceneObject& g, SceneObject&, SceneObject& b, Engine& e) {
             b.transform().setParent(nullptr);
             // This query makes the world take in the detachment before the old grandparent moves.
             // That later move must then leave the box alone, which would fail if the world still
             // kept the box under its old ancestors.
             e.service<PhysicsWorld>().raycast({0, 0, 0}, {0, 0, 1});  // a query between the two
             g.transform().setPosition({0, 3, 0});
         },
         {0, 0, 0}},
        {"put under a parent that then moves",
         [](SceneObject&, SceneObject&, SceneObject& b, Engine& e) {
             SceneObject& other = e.scene().createObject("Other");
             // The new parent is at the origin, so the box stays at z = 10 for now; the move to x
             // = -4 comes after a query and has to reach the box through its new parent.
             b.transform().setParent(&other.transform(), false);
             e.service<PhysicsWorld>().raycast({0, 0, 0}, {0, 0, 1});
             other.transform().setPosition({-4, 0, 0});
         },
         {-4, 0, 0}},
        {"moved, then a moved neighbour destroyed",
         [](SceneObject&, SceneObject& p, SceneObject& b, Engine& e) {
             SceneObject& neighbour = e.scene().createObject("Neighbour");
             neighbour.addComponent<BoxCollider>();
             neighbour.transform().setPosition({9, 9, 9});
             // The box's move and the neighbour's are both waiting when the neighbour is
             // destroyed. Losing the neighbour must not lose the box's move or upset the later one
             // of its parent: (1, 1, 10) under a parent at x = 1 gives (2, 1, 10).
             b.transform().setLocalPosition({1, 1, 10});
             e.destroy(neighbour);
             e.step();
             p.transform().setLocalPosition({1, 0, 0});
         },
         {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine, so the objects moved or created by one can't stand in the
        // way of another's rays.
        Engine e;
        SceneObject& grand = e.scene().createObject("Grand");
        SceneObject& parent = e.scene().createObject("Parent", &grand.transform());
        SceneObject& boxObject = e.scene().createObject("Box", &parent.transform());
        BoxCollider& b = boxObject.addComponent<BoxCollider>();
        boxObject.transform().setLocalPosition({0, 0, 10});
        PhysicsWorld& world = e.service<PhysicsWorld>();
        // Besides checking the starting place, this query takes in everything done while creating
        // the objects, so the move below is the sole change left for the next one.
        ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}));
        c.move(grand, parent, boxObject, e);
        const auto hit = world.raycast({c.boxNow.x, c.boxNow.y, 0}, {0, 0, 1});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &b);
        // The default box is 1 m deep, so its near face is half a metre in front of z = 10.
        EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
        // In the case where the box was detached it never leaves the line through the origin, so
        // there the old place has to stay occupied.
        if (c.boxNow != Vec3{0.f}) {
            EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1})) << "gone from where it was";
        }
    }
}

TEST_F(Colliders, OverlapFindsWhatIsWithinTheRadiusInCreationOrder) {
    // Nearest points 3.9 m and 4.1 m from the centre; a turned box whose corner is 3.95 m away;
    // a sphere and a capsule just inside.
    box("In", {4.4f, 0, 0}, {1, 1, 1});
    box("Out", {-4.6f, 0, 0}, {1, 1, 1});
    // Turned by 45 degrees, a box of 1 m reaches 0.7071 m towards the centre with its edge, which
    // brings it to 3.95 m. Unturned, its face would be at about 4.16 m and outside.
    BoxCollider& turned = box("Turned", {0, 0, 3.95f + 0.70710678f}, {1, 1, 1});
    turned.transform().setRotation(angleAxis(45, kUp));
    SceneObject& ball = engine.scene().createObject("Ball");
    // 4.35 - 0.6 puts the ball's surface at 3.75 m, near enough to be found by the smaller query
    // of 3.8 m below as well.
    ball.transform().setPosition({0, 4.35f, 0});
    ball.addComponent<SphereCollider>().setRadius(0.6f);
    SceneObject& pill = engine.scene().createObject("Pill");
    pill.transform().setPosition({0, 0, -5.4f});
    CapsuleCollider& capsule = pill.addComponent<CapsuleCollider>();
    capsule.setDirection(0);
    // With its centre 5.4 m away, a radius of 1.5 m brings the capsule's side to 3.9 m.
    capsule.setRadius(1.5f);
    box("Masked", {0, 0, 1}, {1, 1, 1}, 9);

    EXPECT_EQ(overlapNames({0, 0, 0}, 4, ~layerBit(9)),
              (std::vector<std::string>{"In", "Turned", "Ball", "Pill"}));
    EXPECT_EQ(overlapNames({0, 0, 0}, 3.8f, ~layerBit(9)), (std::vector<std::string>{"Ball"}));
    // Without the mask the box at z = 1 counts too, which makes five. Out stays outside in both
    // queries.
    EXPECT_EQ(overlapNames({0, 0, 0}, 4).size(), 5u);
    // A negative radius finds nothing, not even the box around z = 1, and is not treated as its
    // positive value.
    EXPECT_TRUE(overlapNames({0, 0, 0}, -1).empty());
}

TEST_F(Colliders, ScaleAndCentreFollowTheObject) {
    SceneObject& o = engine.scene().createObject("Scaled");
    o.transform().setLocalScale({2, 3, 2});
    SphereCollider& s = o.addComponent<SphereCollider>();
    s.setCenter({0, 1, 0});  // world centre at y = 3
    s.setRadius(1);          // world radius 3 (largest scale)
    const auto hit = physics().raycast({0, 3, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // The ray starts at z = -10 and meets the sphere at z = -3, so 7 m. Taking the scale of 2
    // along the ray in place of the largest one would give 8.
    EXPECT_NEAR(hit->distance, 7, 1e-4f);
    EXPECT_NEAR(hit->point.y, 3, 1e-4f);
}

TEST_F(Colliders, BadSizesAreLoggedOnceAndTakeNoPart) {
    CaptureLog log(engine.log());
    BoxCollider& flat = box("Crate", {0, 0, 10}, {1, -2, 1});
    EXPECT_FALSE(flat.inWorld());
    EXPECT_EQ(rayHit({0, 0, 0}, {0, 0, 1}), nullptr);
    rayHit({0, 0, 0}, {0, 0, 1});
    // Two queries and one line: the complaint belongs to the bad size and is not repeated by each
    // query that meets it.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "BoxCollider on \"Crate\": size (1, -2, 1) has a negative side; it takes no part in physics "
              "until that is fixed");

    SceneObject& o = engine.scene().createObject("Ball");
    o.addComponent<SphereCollider>().setRadius(0);
    SceneObject& p = engine.scene().createObject("Pill");
    p.addComponent<CapsuleCollider>().setHeight(-1);
    SceneObject& squashed = engine.scene().createObject("Squashed");
    squashed.transform().setLocalScale({0, 0, 1});
    squashed.addComponent<BoxCollider>();
    // Nothing has asked the world about these three yet; the step makes it look at them, which
    // adds one line each to the one from the crate.
    engine.step();
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_TRUE(log.contains("SphereCollider on \"Ball\": radius 0 is not above zero"));
    EXPECT_TRUE(log.contains("CapsuleCollider on \"Pill\": height -1 is negative"));
    EXPECT_TRUE(log.contains("BoxCollider on \"Squashed\": its object's scale shrinks it to nothing"));

    // A valid size is enough to bring the box back, without enabling it again or adding it anew,
    // and this writes no further line.
    flat.setSize({1, 2, 1});
    EXPECT_EQ(rayHit({0, 0, 0}, {0, 0, 1}), &flat);
    EXPECT_TRUE(flat.inWorld());
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST_F(Colliders, NonFinitePlacementIsRefusedWithALine) {
    CaptureLog log(engine.log());
    BoxCollider& b = box("Lost", {0, 0, 10}, {1, 1, 1});
    b.transform().setPosition({std::nanf(""), 0, 0});
    // A position that is not a number is refused, and the collider keeps its last good placement
    // at z = 10, so queries go on giving usable answers.
    EXPECT_EQ(rayHit({0, 0, 0}, {0, 0, 1}), &b) << "it stays where it last was";
    EXPECT_TRUE(log.contains("BoxCollider on \"Lost\": its placement is not finite"));
    // The next finite position is taken up again; with a 1 m box at z = 20 the near face is at
    // 19.5.
    b.transform().setPosition({0, 0, 20});
    const auto hit = physics().raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 19.5f, 1e-4f);
}

TEST(CollidersFromFiles, FieldsLoadAndBadValuesAreRefused) {
    EngineConfig config;
    config.assetsDir = std::string(RIDGELINE_TEST_DATA) + "/physics";
    Engine engine(config);
    CaptureLog log(engine.log());
    const auto t = engine.loadTemplate("templates/Colliders");
    ASSERT_TRUE(t) << (log.lines().empty() ? "" : log.lines()[0]);
    SceneObject* root = engine.instantiate(*t);
    ASSERT_TRUE(root);
    // The box sits on the root itself, while the sphere and the capsule are looked up through the
    // children as well.
    const auto* b = root->getComponent<BoxCollider>();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->size(), (Vec3{1, 1.9f, 1}));
    EXPECT_EQ(b->center(), (Vec3{0, 0.95f, 0}));
    EXPECT_TRUE(b->isTrigger());
    // Layer and tag are read through the collider, though box() above sets the layer on the
    // object: the collider passes on what its object has.
    EXPECT_EQ(b->layer(), 8);
    EXPECT_EQ(b->tag(), "Player");
    const auto* s = root->getComponentInChildren<SphereCollider>();
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->radius(), 0.25f);
    const auto* c = root->getComponentInChildren<CapsuleCollider>();
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->height(), 1.8f);
    EXPECT_EQ(c->direction(), 2);

    // A bad value refuses the template as a whole, so no half-filled collider gets into the scene;
    // the last line logged has to name the field.
    EXPECT_FALSE(engine.loadTemplate("templates/BadCollider"));
    // Asserted because back() on an empty list is undefined.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().find("radius"), std::string::npos) << log.lines().back();
}

}  // namespace
}  // namespace platform
