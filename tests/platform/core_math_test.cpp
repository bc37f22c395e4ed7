// The world's rotation conventions, pinned with numbers.
#include <gtest/gtest.h>

#include "platform/math/Math.h"

using namespace platform;

namespace {

void expectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Math, EulerYawPitchRollConventions) {
    struct Case {
        Vec3 euler;
        Vec3 input;
        Vec3 expected;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {{0, 90, 0}, kForward, {1, 0, 0}},           // positive yaw turns right
        {{0, -90, 0}, kForward, {-1, 0, 0}},
        {{30, 0, 0}, kForward, {0, -0.5f, std::cos(glm::radians(30.0f))}},  // positive pitch looks down
        {{0, 0, 90}, kRight, {0, 1, 0}},             // roll turns +x towards +y
        {{0, 45, 0}, kForward, {h, 0, h}},
        // Roll first, then pitch, then yaw: pitch 90 then yaw 90 sends forward straight down.
        {{90, 90, 0}, kForward, {0, -1, 0}},
        // ... and the right axis, untouched by the pitch, is yawed to -z.
        {{90, 90, 0}, kRight, {0, 0, -1}},
        // Roll 90 then yaw 90: right becomes up (roll), which the yaw leaves alone.
        {{0, 90, 90}, kRight, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        expectVec(euler(c.euler) * c.input, c.expected);
    }
}

TEST(Math, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{350, 90.5f, 0}, Vec3{45, 200, 10}, Vec3{0, 0, 0}}) {
        const Quat q = euler(e);
        EXPECT_LT(angleBetween(euler(eulerAngles(q)), q), 0.01f);
    }
}

TEST(Math, AngleBetweenUsesTheDotThreshold) {
    const Quat a = euler(0, 0, 0);
    EXPECT_FLOAT_EQ(angleBetween(a, a), 0);
    EXPECT_NEAR(angleBetween(a, euler(0, 40, 0)), 40, 1e-3);
    EXPECT_NEAR(angleBetween(a, euler(0, 180, 0)), 180, 1e-3);
    // -q is the same rotation.
    EXPECT_FLOAT_EQ(angleBetween(a, -a), 0);
    // About 0.16 degrees puts |dot| above 0.999999: counts as none.
    EXPECT_EQ(angleBetween(a, euler(0, 0.15f, 0)), 0);
    EXPECT_GT(angleBetween(a, euler(0, 0.2f, 0)), 0.15f);
}

TEST(Math, SlerpClampsItsFraction) {
    const Quat a = euler(0, 0, 0), b = euler(0, 90, 0);
    EXPECT_LT(angleBetween(slerpClamped(a, b, 2.0f), b), 1e-3f);
    EXPECT_LT(angleBetween(slerpClamped(a, b, -1.0f), a), 1e-3f);
    EXPECT_NEAR(angleBetween(slerpClamped(a, b, 0.5f), a), 45, 1e-2);
}

TEST(Math, LookAndFromToRotations) {
    expectVec(lookRotation({1, 0, 0}) * kForward, {1, 0, 0});
    expectVec(lookRotation({1, 0, 0}) * kUp, {0, 1, 0});
    expectVec(lookRotation({0, -1, 1}) * kForward, glm::normalize(Vec3{0, -1, 1}));
    // Straight up or down still gives a valid rotation.
    expectVec(lookRotation({0, 1, 0}) * kForward, {0, 1, 0});
    EXPECT_LT(angleBetween(lookRotation({0, 0, 0}), identityRotation()), 1e-4f);

    expectVec(fromToRotation({0, 0, 1}, {1, 0, 0}) * Vec3{0, 0, 1}, {1, 0, 0});
    expectVec(fromToRotation({0, 0, 1}, {0, 0, -1}) * Vec3{0, 0, 1}, {0, 0, -1});
    expectVec(fromToRotation({0, 2, 0}, {0, 2, 0}) * Vec3{1, 0, 0}, {1, 0, 0});
}

TEST(Math, MoveTowardsNeverOvershoots) {
    expectVec(moveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    expectVec(moveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    expectVec(moveTowards({1, 1, 1}, {1, 1, 1}, 0), {1, 1, 1});
    EXPECT_FLOAT_EQ(moveTowards(0.0f, -5.0f, 2.0f), -2.0f);
}
