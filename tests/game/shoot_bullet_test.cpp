// The visible bullet of a shot: straight flight to the hit point, the mark there (turned to
// face out of the surface, lifted off it, gone after 2 s), and the bullets that never arrive.
#include <glm/geometric.hpp>

#include "tests/game/shoot_fixture.h"

namespace shoottest {
namespace {

// Fires bullets from templates without a gun and follows them frame by frame to the mark they
// leave. Fire places a bullet, gives it start, target and surface normal through Init, and leaves
// the stepping to the test. A bullet that arrives is destroyed, so the tests that follow one hold
// it in a Ref, which then reads false, and find the mark by its name through Named. Each test gets
// a fresh engine, so marks do not carry over from one to the next.
class ShootBullet : public ::testing::Test {
protected:
    game::Projectile& Fire(const char* resource, Vec3 from, Vec3 to, Vec3 normal) {
        auto t = engine.loadTemplate(resource);
        EXPECT_TRUE(t) << resource;
        platform::SceneObject* o = engine.instantiate(*t, from, platform::lookRotation(to - from));
        auto* p = o->getComponent<game::Projectile>();
        p->Init(from, to, normal);
        return *p;
    }
    std::vector<platform::SceneObject*> Named(const std::string& name) {
        std::vector<platform::SceneObject*> out;
        // Destroyed objects can still stand in the scene's list, so they are filtered out here.
        for (platform::SceneObject* o : engine.scene().objects())
            if (o->name() == name && !o->destroyed()) out.push_back(o);
        return out;
    }

    platform::Engine engine{RangeConfig()};
};

TEST_F(ShootBullet, FliesStraightThenLeavesAMarkThatLastsTwoSeconds) {
    const Vec3 from{0, 1, 0}, to{0, 1, 10}, normal{0, 0, -1};
    platform::Ref<game::Projectile> bullet = &Fire("templates/Bullet", from, to, normal);  // 60 units/s
    engine.step();
    ASSERT_TRUE(bullet);
    EXPECT_NEAR(bullet->transform().position().z, 1, 1e-4f) << "one frame's step of 60 / 60";
    EXPECT_FALSE(bullet->finishTarget);
    engine.runFrames(8);  // 9 units out of 10
    EXPECT_TRUE(bullet);
    EXPECT_TRUE(Named("Mark").empty());
    engine.step();  // lands exactly on the target
    EXPECT_FALSE(bullet) << "removed on arrival";
    const auto marks = Named("Mark");
    ASSERT_EQ(marks.size(), 1u);
    const platform::Transform& mark = marks[0]->transform();
    EXPECT_NEAR(glm::distance(mark.position(), to + normal * 0.01f), 0, 1e-5f) << "a hundredth off the surface";
    EXPECT_NEAR(glm::distance(mark.rotation() * Vec3{0, 0, -1}, normal), 0, 1e-5f) << "backward axis out of it";
    // The mark is about 1.9 s old after this run and 2.1 s after the next, on either side of its 2
    // s life.
    engine.runFor(1.9);
    EXPECT_EQ(Named("Mark").size(), 1u);
    engine.runFor(0.2);
    EXPECT_TRUE(Named("Mark").empty()) << "gone 2 s after it was made";
}

TEST_F(ShootBullet, MarkTurnsToAnySurface) {
    // The last normal is scaled to length 1 because it is compared with a rotated unit axis. The
    // normal {0, 0, 1} needs a half turn, as it points opposite to the unrotated backward axis.
    for (const Vec3 normal : {Vec3{0, 1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}, glm::normalize(Vec3{-1, 2, -3})}) {
        // A distance of 0.01 is inside the 0.05 arrival reach, so one step is enough to make the
        // mark.
        Fire("templates/Bullet", {0, 0, 0}, {0, 0, 0.01f}, normal);
        engine.step();
        const auto marks = Named("Mark");
        ASSERT_FALSE(marks.empty());
        const platform::Transform& mark = marks.back()->transform();
        EXPECT_NEAR(glm::distance(mark.rotation() * Vec3{0, 0, -1}, normal), 0, 1e-5f);
        // Removed by hand, so the next normal finds only its own mark without waiting out the 2 s.
        engine.destroy(*marks.back());
        engine.step();
    }
}

TEST_F(ShootBullet, ArrivalEdges) {
    // Within 0.05 of the target: arrives, marks and goes in its first frame.
    platform::Ref<game::Projectile> close = &Fire("templates/Bullet", {0, 0, 0}, {0, 0, 0.05f}, {0, 0, -1});
    // No mark template: flies and goes, leaving nothing.
    platform::Ref<game::Projectile> plain = &Fire("templates/Unmarked", {5, 0, 0}, {5, 0, 0.5f}, {0, 0, -1});
    // Speed 0: never arrives.
    platform::Ref<game::Projectile> stuck = &Fire("templates/Stuck", {9, 0, 0}, {9, 0, 1}, {0, 0, -1});
    // Speed 0 but already there.
    platform::Ref<game::Projectile> there = &Fire("templates/Stuck", {12, 0, 0}, {12, 0, 0.04f}, {0, 0, -1});
    engine.step();
    EXPECT_FALSE(close);
    EXPECT_FALSE(there);
    EXPECT_EQ(Named("Mark").size(), 2u);
    // Half a second, so the two marks are still within their 2 s life and a third would show in
    // the count.
    engine.runFrames(30);
    EXPECT_FALSE(plain);
    EXPECT_EQ(Named("Mark").size(), 2u) << "the unmarked bullet left none";
    engine.runFor(10);
    ASSERT_TRUE(stuck);
    EXPECT_FLOAT_EQ(stuck->transform().position().z, 0);
}

TEST_F(ShootBullet, FliesToWhereTheTargetWasWhenTheShotWasFired) {
    platform::SceneObject& enemy = engine.scene().createObject("Enemy");
    enemy.transform().setPosition({0, 1, 6});
    const Vec3 hitPoint{0, 1, 5.5f};
    platform::Ref<game::Projectile> bullet = &Fire("templates/Bullet", {0, 1, 0}, hitPoint, {0, 0, -1});
    enemy.transform().setPosition({3, 1, 6});  // it moves away at once
    // At one unit a frame the 5.5 units take six frames; ten leave room and stay well inside the
    // mark's life.
    engine.runFrames(10);
    EXPECT_FALSE(bullet);
    const auto marks = Named("Mark");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(glm::distance(marks[0]->transform().position(), hitPoint + Vec3{0, 0, -0.01f}), 0, 1e-5f)
        << "the mark stays in the air where the enemy was";
}

}  // namespace
}  // namespace shoottest
