// Exact ray and distance tests of single shapes: entry points, normals, the inside rule, rotation.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/ShapeTests.h"

namespace platform {
namespace {

const Pose kOrigin{};

Pose at(glm::vec3 p, glm::quat r = glm::identity<glm::quat>()) { return Pose{p, r}; }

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
        const auto hit = raycastShape(c.shape, c.pose, c.origin, glm::normalize(c.dir), c.maxDistance);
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
    EXPECT_TRUE(sphereTouchesShape(box, tilted, farOut, 3.91f));
    EXPECT_FALSE(sphereTouchesShape(box, tilted, farOut, 3.89f));

    const auto pill = CollisionShape::capsule(0.5f, 1.f, 2);  // along z
    EXPECT_TRUE(sphereTouchesShape(pill, kOrigin, {0, 0, 3.5f}, 2.0f));
    EXPECT_FALSE(sphereTouchesShape(pill, kOrigin, {0, 0, 3.5f}, 1.9f));
    EXPECT_TRUE(sphereTouchesShape(pill, kOrigin, {0, 0, 0}, 0.f)) << "centre inside touches";
}

TEST(PhysicsShapeBounds, CoverRotatedShapes) {
    const Pose yaw45 = at({1, 2, 3}, glm::angleAxis(glm::radians(45.f), glm::vec3{0, 1, 0}));
    const Aabb box = shapeBounds(CollisionShape::box({1, 1, 1}), yaw45);
    EXPECT_NEAR(box.max.x - 1, 1.41421f, 1e-4f);
    EXPECT_NEAR(box.max.y - 2, 1.f, 1e-4f);
    const Pose lying = at({0, 0, 0}, glm::angleAxis(glm::radians(90.f), glm::vec3{0, 0, 1}));
    const Aabb pill = shapeBounds(CollisionShape::capsule(0.5f, 1.f), lying);
    EXPECT_NEAR(pill.max.x, 1.5f, 1e-4f);
    EXPECT_NEAR(pill.max.y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace platform
