// The look's rules that hold without a GPU: the sun's shadow box over the view, the render
// scale's sizes and the rule that moves it, and the joint matrices as the skinning shader takes
// them, and the sequence that walks an animator through its states for a showcase.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorSequence.h"
#include "platform/render/JointPalette.h"
#include "platform/render/ModelPose.h"
#include "platform/render/RenderScale.h"
#include "platform/render/SunShadow.h"

using namespace platform;

namespace {

glm::mat4 cameraAt(Vec3 position, Vec3 eulerDegrees) {
    return glm::translate(glm::mat4(1), position) * glm::mat4_cast(euler(eulerDegrees));
}

Vec3 project(const glm::mat4& m, Vec3 p) {
    const glm::vec4 c = m * glm::vec4(p, 1);
    return Vec3(c) / c.w;
}

}  // namespace

// A box the camera sees, within the shadow distance, lands inside the map (every corner in the
// map's -1..1 cube), for cameras and suns of the shipped levels' kinds; one past the box's reach
// does not.
TEST(SunShadowFit, WhatTheViewShowsNearbyLandsInsideTheMap) {
    struct Case {
        Vec3 camera, cameraTurn, sun;
        float aspect;
    };
    const Case cases[] = {
        {{0, 2.4f, -6}, {10, 0, 0}, {-0.45f, -0.8f, 0.4f}, 9.0f / 16},   // the game's camera, the default sun
        {{12, 3, 40}, {15, 130, 0}, {0.2f, -0.5f, -0.8f}, 9.0f / 16},    // turned, a low sun from behind
        {{-5, 1.7f, 3}, {0, -70, 0}, {0, -1, 0}, 16.0f / 9},            // a noon sun, a landscape window
        {{0, 3.8f, -11}, {15, 0, 0}, {0.01f, -0.99f, 0.05f}, 1},        // nearly straight down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera at " << c.camera.x << "," << c.camera.z << " sun " << c.sun.x << ","
                                        << c.sun.y << "," << c.sun.z);
        ShadowView view;
        view.cameraWorld = cameraAt(c.camera, c.cameraTurn);
        view.aspect = c.aspect;
        view.distance = 35;
        const SunShadow s = fitSunShadow(view, c.sun, 1024);
        EXPECT_NEAR(s.texelSize, 2 * s.radius / 1024, 1e-6f);
        // A 2 m box 20 m ahead, 3 m to the side, and one at the near edge of the view.
        for (const Vec3 local : {Vec3{3, -1, 20}, Vec3{0, 0, 1.5f}, Vec3{-8, -2, 30}}) {
            const Vec3 centre = Vec3(view.cameraWorld * glm::vec4(local, 1));
            for (int k = 0; k < 8; ++k) {
                const Vec3 corner = centre + Vec3{k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1};
                const Vec3 p = project(s.viewProj, corner);
                EXPECT_LE(glm::length(glm::max(glm::abs(p), Vec3(1))), std::sqrt(3.0f) + 1e-4f)
                    << "corner " << corner.x << "," << corner.y << "," << corner.z << " at " << p.x << "," << p.y << ","
                    << p.z;
            }
        }
        // A caster up the sun's way (a tower behind the slice) still lands in the map's depth.
        const Vec3 up = s.centre - glm::normalize(c.sun) * (s.radius + kShadowCasterReach * 0.9f);
        EXPECT_GE(project(s.viewProj, up).z, -1.0f);
        // Twice the shadow distance ahead is outside.
        const Vec3 far = Vec3(view.cameraWorld * glm::vec4(0, 0, 2 * (s.radius + 35), 1));
        const Vec3 pf = project(s.viewProj, far);
        EXPECT_GT(std::max(std::abs(pf.x), std::abs(pf.y)), 1.0f);
    }
}

// Moving the camera moves the map over the world in whole texels only, and turning it keeps the
// map's size, so shadow edges stay put on the ground while the camera follows the player.
TEST(SunShadowFit, TheMapMovesInWholeTexelsAndKeepsItsSize) {
    const Vec3 sun{-0.45f, -0.8f, 0.4f};
    ShadowView view;
    view.aspect = 9.0f / 16;
    view.distance = 35;
    std::optional<float> radius;
    std::optional<Vec3> fraction;
    for (int step = 0; step < 40; ++step) {
        const float t = static_cast<float>(step);
        view.cameraWorld = cameraAt({0.037f * t, 2.4f + 0.011f * t, -6 + 0.29f * t}, {10, 7.5f * t, 0});
        const SunShadow s = fitSunShadow(view, sun, 1024);
        if (!radius) radius = s.radius;
        EXPECT_EQ(s.radius, *radius) << "step " << step;
        // Where a fixed point of the world falls on the map, in texels: the same fraction always.
        const Vec3 p = project(s.viewProj, {1.3f, 0, 2.9f});
        const Vec3 texel = (p * 0.5f + 0.5f) * 1024.0f;
        const Vec3 f = texel - glm::floor(texel);
        if (!fraction) fraction = f;
        EXPECT_NEAR(f.x, fraction->x, 2e-3f) << "step " << step;
        EXPECT_NEAR(f.y, fraction->y, 2e-3f) << "step " << step;
    }
}

TEST(RenderScale, SizesAreTheFractionRoundedAndNeverBelowOnePixel) {
    struct Case {
        int w, h;
        float scale;
        PixelSize expected;
    };
    const Case cases[] = {
        {540, 960, 1, {540, 960}},  {540, 960, 0.5f, {270, 480}},  {540, 960, 0.7f, {378, 672}},
        {1080, 1920, 0.85f, {918, 1632}}, {541, 961, 0.5f, {271, 481}},  // halves round up
        {540, 960, 0.1f, {135, 240}},  // below the lowest scale: the lowest
        {540, 960, 3, {540, 960}},     // above 1: 1
        {540, 960, std::nanf(""), {540, 960}}, {1, 1, 0.25f, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.scale);
        const PixelSize s = scaledSize(c.w, c.h, c.scale);
        EXPECT_EQ(s.width, c.expected.width);
        EXPECT_EQ(s.height, c.expected.height);
    }
}

namespace {

// Frame times that add up to whole seconds exactly, so each run below fills whole windows.
constexpr float kSmooth = 1.0f / 64;  // 15.6 ms
constexpr float kLong = 1.0f / 32;    // 31.3 ms

// Feeds `seconds` whole seconds of frames of `frame` seconds each; the scales it changed to.
std::vector<float> run(RenderScaleGovernor& g, float frame, int seconds) {
    std::vector<float> changes;
    const int frames = static_cast<int>(std::lround(static_cast<float>(seconds) / frame));
    for (int i = 0; i < frames; ++i)
        if (const auto s = g.frame(frame)) changes.push_back(*s);
    return changes;
}

}  // namespace

// Long frames step the scale down a rung a second, to the lowest; smooth seconds bring it back
// a rung at a time; a step up that proves too slow waits twice as long before the next try.
TEST(RenderScale, TheGovernorStepsDownOnLongFramesAndBackUpWhenThereIsRoom) {
    RenderScaleGovernor g;
    EXPECT_EQ(g.scale(), 1.0f);
    EXPECT_TRUE(run(g, kSmooth, 10).empty()) << "at the full rate nothing moves";
    EXPECT_EQ(run(g, kLong, 1), (std::vector<float>{0.85f}));
    EXPECT_FLOAT_EQ(g.lastMedian(), kLong);
    EXPECT_EQ(run(g, kLong, 8), (std::vector<float>{0.7f, 0.6f, 0.5f})) << "one rung a second, down to the lowest";
    // A long frame in a smooth second is not the median.
    std::vector<float> changes;
    for (int i = 0; i < 57; ++i)
        if (const auto s = g.frame(i == 20 ? 0.125f : kSmooth)) changes.push_back(*s);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(run(g, kSmooth, 2), (std::vector<float>{0.6f})) << "three smooth seconds, counting the mixed one";
    // Too slow at 0.6 right away: back down, and the next try waits 6 smooth seconds, not 3.
    EXPECT_EQ(run(g, kLong, 1), (std::vector<float>{0.5f}));
    EXPECT_TRUE(run(g, kSmooth, 5).empty());
    EXPECT_EQ(run(g, kSmooth, 1), (std::vector<float>{0.6f}));
    // Bad frame times are ignored.
    EXPECT_FALSE(g.frame(std::nanf("")));
    EXPECT_FALSE(g.frame(-1));

    // Frames a little under 20 ms are not long, nor smooth enough to step up.
    RenderScaleGovernor edge(0.75f);
    EXPECT_EQ(edge.scale(), 0.7f) << "started on the rung at or below";
    EXPECT_TRUE(run(edge, 0.019f, 10).empty());
}

namespace {

// Two joints: a root at the origin and a child a metre up, turned 90 degrees about z, with a
// skinned mesh node.
ModelAsset TwoJointAsset() {
    ModelAsset a;
    a.file = "test";
    a.nodes.resize(3);
    a.nodes[0] = {"root", -1, {1}, Vec3{0.f}, Quat{1, 0, 0, 0}, Vec3{1.f}, -1, -1};
    a.nodes[1] = {"tip", 0, {}, Vec3{0, 1, 0}, angleAxis(90, {0, 0, 1}), Vec3{1.f}, -1, -1};
    a.nodes[2] = {"body", -1, {}, Vec3{0.f}, Quat{1, 0, 0, 0}, Vec3{1.f}, 0, 0};
    ModelSkin skin;
    skin.joints = {0, 1};
    // Bound in a pose with the tip a metre up and unturned.
    skin.inverseBind = {glm::mat4(1), glm::translate(glm::mat4(1), Vec3{0, -1, 0})};
    a.skins.push_back(skin);
    a.meshes.resize(1);
    return a;
}

Vec3 applyRows(const std::vector<float>& rows, int joint, Vec3 p) {
    const float* r = &rows[static_cast<std::size_t>(joint) * kJointRowFloats];
    return {r[0] * p.x + r[1] * p.y + r[2] * p.z + r[3], r[4] * p.x + r[5] * p.y + r[6] * p.z + r[7],
            r[8] * p.x + r[9] * p.y + r[10] * p.z + r[11]};
}

}  // namespace

// Each joint's rows are world * pose * inverse bind, row by row: a vertex bound to the tip
// follows its turn and the object's place; the root's vertex only the place.
TEST(JointPalette, RowsAreWorldTimesPoseTimesInverseBind) {
    const ModelAsset asset = TwoJointAsset();
    ModelPose rest;
    restPose(asset, rest);
    std::vector<glm::mat4> pose;
    modelMatrices(asset, rest, pose);
    ASSERT_EQ(pose.size(), 3u);
    ModelDraw draw;
    draw.asset = &asset;
    draw.world = glm::translate(glm::mat4(1), Vec3{5, 0, 2});
    draw.nodeMatrices = &pose;
    std::vector<float> rows;
    ASSERT_TRUE(packJointRows(draw, 0, rows));
    ASSERT_EQ(rows.size(), 2u * kJointRowFloats);
    // A vertex at (0, 2, 0) in the bind pose sits a metre above the tip; the tip's turn of 90
    // degrees about z swings it from straight up to the side.
    const Vec3 moved = applyRows(rows, 1, {0, 2, 0});
    const Vec3 expected = Vec3(draw.world * pose[1] * asset.skins[0].inverseBind[1] * glm::vec4(0, 2, 0, 1));
    EXPECT_NEAR(glm::distance(moved, expected), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(moved, Vec3{5 - 1, 1, 2}), 0, 1e-5f) << "turned about z: up becomes -x";
    EXPECT_NEAR(glm::distance(applyRows(rows, 0, {0.5f, 0, 0}), Vec3{5.5f, 0, 2}), 0, 1e-5f);

    // What cannot be drawn says so: no pose, a pose too short for a joint, too many joints.
    ModelDraw noPose = draw;
    noPose.nodeMatrices = nullptr;
    EXPECT_FALSE(packJointRows(noPose, 0, rows));
    const std::vector<glm::mat4> shortPose(1);
    ModelDraw cut = draw;
    cut.nodeMatrices = &shortPose;
    EXPECT_FALSE(packJointRows(cut, 0, rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(packJointRows(draw, 1, rows)) << "no such skin";
    ModelAsset crowded = asset;
    crowded.skins[0].joints.assign(ModelSkin::kMaxJoints + 1, 0);
    crowded.skins[0].inverseBind.assign(ModelSkin::kMaxJoints + 1, glm::mat4(1));
    draw.asset = &crowded;
    EXPECT_FALSE(packJointRows(draw, 0, rows));
}

// A sequence holds each state for its time, in order, then starts over; without looping it
// stays on the last.
TEST(AnimatorSequence, WalksTheAnimatorThroughItsStatesInTime) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        Engine engine;
        SceneObject& o = engine.scene().createObject("Shown");
        Animator& animator = o.addComponent<Animator>();
        AnimatorSequence& seq = o.addComponent<AnimatorSequence>();
        seq.steps = {{"run", 0.5f}, {"hiding", 0.25f}, {"die01", 1}};
        seq.loop = loop;
        std::vector<std::string> seen;
        for (int frame = 0; frame < 120; ++frame) {  // two seconds
            engine.step(1.0f / 60);
            if (seen.empty() || seen.back() != animator.state()) seen.push_back(animator.state());
        }
        const std::vector<std::string> expected =
            loop ? std::vector<std::string>{"run", "hiding", "die01", "run"} : std::vector<std::string>{"run", "hiding", "die01"};
        EXPECT_EQ(seen, expected);
        EXPECT_NEAR(animator.timeInState(), loop ? 0.25f : 1.25f, 0.02f);
    }
}
