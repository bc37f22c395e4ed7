// Models: the fixture loads mirrored into the world's axes, its clips sample as keyed, the
// animator's switches fade the pose, attach points follow their node, and bad files are refused
// with one line and never crash the loader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>

#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/ModelAttach.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/ModelPose.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {

const std::string kData = RIDGELINE_TEST_DATA;
// Built from kData while the program starts up, and statics in one source file initialise from top
// to bottom, so kData has to stay above this line.
const std::string kFixture = kData + "/models/Fixture.glb";

// Binary mode keeps newline translation from altering the bytes. A file that cannot be opened
// gives an empty vector instead of an error, while Glb::fixture reads its chunk lengths at fixed
// offsets straight away, so the fixture has to exist.
std::vector<std::uint8_t> fixtureBytes() {
    std::ifstream in(kFixture, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is recorded with
// its error text and a null pointer goes back. That is why the tests assert on the result before
// they dereference it.
std::shared_ptr<const ModelAsset> fixture(const ModelLoadOptions& options = {}) {
    std::string error;
    auto m = loadModelFile(kFixture, "Fixture.glb", options, &error);
    EXPECT_TRUE(m) << error;
    return m;
}

// A missing clip has a negative index. The test is marked failed, then the index is clamped to 0
// so the lookup goes on with the first clip, and at() throws if the model has no clips. The
// reference points into the asset, so the asset must outlive it.
const ModelClip& clip(const ModelAsset& m, const char* name) {
    const int i = m.findClip(name);
    EXPECT_GE(i, 0) << name;
    return m.clips.at(static_cast<std::size_t>(std::max(i, 0)));
}

// glm stores matrices by column, so m[3] is the fourth column, which holds the translation: the
// place where the node's own origin lands.
Vec3 origin(const glm::mat4& m) { return Vec3(m[3]); }

void expectNear(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(ModelLoad, TheFixtureKeepsItsTreeMaterialsSkinAndClips) {
    const auto m = fixture();
    ASSERT_TRUE(m);
    for (const char* name : {"Rig", "root", "mid", "end", "tip", "Column"}) EXPECT_GE(m->findNode(name), 0) << name;
    for (std::size_t i = 0; i < m->nodes.size(); ++i) {
        // For node 0 only a negative parent passes, so the list has to start with a root. The
        // strict order also rules out a cycle, since going from child to parent lowers the index
        // at each step.
        EXPECT_LT(m->nodes[i].parent, static_cast<int>(i)) << "parents come first";
        for (const int c : m->nodes[i].children) EXPECT_EQ(m->nodes[c].parent, static_cast<int>(i));
    }
    EXPECT_EQ(m->nodes[m->findNode("tip")].parent, m->findNode("end"));

    const ModelMaterial& body = m->materials.at(m->findMaterial("Body"));
    const ModelMaterial& marker = m->materials.at(m->findMaterial("Marker"));
    // The texture field is an index into the model's textures, and -1 means that the material has
    // none and shows its plain base colour.
    EXPECT_EQ(body.baseColorTexture, 0);
    EXPECT_EQ(marker.baseColorTexture, -1);
    EXPECT_NEAR(marker.baseColor.b, 0.9f, 1e-5f);
    EXPECT_NEAR(body.metallic, 0.25f, 1e-5f);
    EXPECT_NEAR(body.roughness, 0.75f, 1e-5f);
    ASSERT_EQ(m->textures.size(), 1u);
    EXPECT_EQ(m->textures[0].width, 4);
    EXPECT_TRUE(m->textures[0].rgba.empty()) << "headless, pictures are checked, not decoded";

    // The first load left the pixels empty, so the picture's content can only be checked on a
    // second load with decoding switched on: 4 by 4 pixels of 4 bytes, 64 in all.
    ModelLoadOptions decode;
    decode.decodeTextures = true;
    const auto drawn = fixture(decode);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->textures[0].rgba.size(), 4u * 4 * 4);
    // Rows from the top: the checker's top-left square is red, its neighbour cream.
    const auto& px = drawn->textures[0].rgba;
    // Pixels are four bytes each, red first. px[0] and px[1] are the red and green of the first
    // pixel, and px[4 + 1] is the green of the second. Green is what tells the two squares apart:
    // low in red, high in cream.
    EXPECT_GT(px[0], 180);
    EXPECT_LT(px[1], 60);
    EXPECT_GT(px[4 + 1], 200);

    ASSERT_EQ(m->skins.size(), 1u);
    // The order matters as much as the members: vertices name joints by their position in this
    // list, and the pose test below takes joints[0] as the root and joints[2] as the end.
    EXPECT_EQ(m->skins[0].joints, (std::vector<int>{m->findNode("root"), m->findNode("mid"), m->findNode("end")}));
    EXPECT_EQ(clip(*m, "bend").channels.size(), 2u);
    EXPECT_EQ(clip(*m, "turn").channels.at(0).interpolation, Interpolation::Step);
    EXPECT_EQ(clip(*m, "bend").channels.at(0).interpolation, Interpolation::Linear);
    EXPECT_FLOAT_EQ(clip(*m, "idle").duration, 2.0f);
}

TEST(ModelLoad, LeftAndRightSurviveTheMirrorAndFacesStayOutward) {
    const auto m = fixture();
    ASSERT_TRUE(m);
    // The marker sits on one side only, with x from 0.1 to 0.3, while the rest of the model stays
    // within 0.1 of the middle. A model loaded without the mirror would have the marker at
    // negative x and fail the lower bound.
    const int markerMat = m->findMaterial("Marker");
    int markers = 0;
    for (const ModelMesh& mesh : m->meshes)
        for (const ModelPrimitive& p : mesh.primitives) {
            for (const ModelVertex& v : p.vertices) {
                if (p.material == markerMat) {
                    ++markers;
                    EXPECT_GE(v.position.x, 0.1f - 1e-5f) << "the marker is on the model's right, +x";
                    EXPECT_LE(v.position.x, 0.3f + 1e-5f);
                } else {
                    EXPECT_LE(std::abs(v.position.x), 0.1f + 1e-5f);
                }
                EXPECT_NEAR(v.weights.x + v.weights.y + v.weights.z + v.weights.w, 1.0f, 1e-5f);
            }
            // Counter-clockwise from outside: each triangle's winding agrees with its normals.
            for (std::size_t t = 0; t < p.indices.size(); t += 3) {
                const ModelVertex& a = p.vertices[p.indices[t]];
                // The cross product of two edges points to the side from which the corners run
                // counter-clockwise. Mirroring one axis reverses that, so if the loader mirrored
                // positions and normals but kept the index order, the dot product below would turn
                // negative. A triangle without area gives 0 and fails too.
                const Vec3 n = glm::cross(p.vertices[p.indices[t + 1]].position - a.position,
                                          p.vertices[p.indices[t + 2]].position - a.position);
                EXPECT_GT(glm::dot(n, a.normal), 0) << "triangle " << t / 3;
            }
        }
    // The checks on the marker sit inside loops and would pass without running if no vertex used
    // its material, so the count proves that some did.
    EXPECT_GT(markers, 0);
}

// Joint positions worked out by hand. In `bend` at 0.5 s the root has risen 0.25 m and mid has
// turned 45 degrees about x (its +y towards +z, the model's front): mid at (0, 0.75, 0), end 0.5 m
// along the turned bone at (0, 0.75 + 0.5 cos 45, 0.5 sin 45), tip 0.5 m further.
TEST(ModelPose, JointMatricesAtAKnownTimeMatchTheHandWorkedNumbers) {
    const auto m = fixture();
    ASSERT_TRUE(m);
    // Both are about 0.354, so at 0.5 s the tip should be near (0, 1.457, 0.707). At 1 s the root
    // has risen 0.5 and the bend is 90 degrees: mid is at height 1, and the two 0.5 m bones point
    // straight forward, which puts the tip at (0, 1, 1).
    const float c = 0.5f * std::cos(glm::radians(45.0f)), s = 0.5f * std::sin(glm::radians(45.0f));
    struct Case {
        const char* clip;
        float time;
        const char* node;
        Vec3 at;
    } cases[] = {
        {"bend", 0.5f, "mid", {0, 0.75f, 0}},
        {"bend", 0.5f, "end", {0, 0.75f + c, s}},
        {"bend", 0.5f, "tip", {0, 0.75f + 2 * c, 2 * s}},
        {"bend", 1.0f, "tip", {0, 1.0f, 1.0f}},
        {"bend", 0.0f, "tip", {0, 1.5f, 0}},
    };
    // Both buffers are reused from case to case, so the calls must fill them afresh each time;
    // anything left over from an earlier time would show up as a wrong position.
    std::vector<glm::mat4> all;
    ModelPose pose;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.clip) + " at " + std::to_string(k.time) + ": " + k.node);
        const PoseSample sample{&clip(*m, k.clip), k.time};
        samplePose(*m, sample, pose);
        modelMatrices(*m, pose, all);
        const int n = m->findNode(k.node);
        expectNear(origin(all[n]), k.at, "the whole pose");
        // Two routes to the same matrix: one poses all nodes and picks one, the other works out a
        // single node from its own chain of parents. They have to agree, because the attach test
        // below takes its expected positions from the second.
        expectNear(origin(sampleNodeMatrix(*m, sample, n)), k.at, "the node's chain alone");
    }

    // A skinned vertex: the top of the column (rest (0, 1.5, 0), wholly on `end`) lands at the tip.
    const ModelSkin& skin = m->skins[0];
    samplePose(*m, {&clip(*m, "bend"), 0.5f}, pose);
    modelMatrices(*m, pose, all);
    // The inverse bind matrix takes a vertex from the rest pose into the joint's own space, and
    // the joint's matrix then puts it in the posed model. At rest `end` is at height 1, so this
    // vertex is 0.5 along its bone, exactly where the tip node is.
    const glm::mat4 joint = all[skin.joints[2]] * skin.inverseBind[2];
    expectNear(Vec3(joint * glm::vec4(0, 1.5f, 0, 1)), {0, 0.75f + 2 * c, 2 * s}, "skinned top");

    // `turn` (step keys) quarter-turns the root at 0.5 s: the marker on the right (+x) goes to
    // the front (+z), as the file's model turned it before the mirror.
    const Vec3 marker{0.2f, 0.25f, 0};
    // The times sit on both sides of the keys, since a step channel jumps at the key itself: 0.49
    // still shows the rest pose and 0.5 the full quarter turn. By 1 s the root has made a half
    // turn and the marker is on the left.
    for (const auto& [t, want] : {std::pair{0.49f, marker}, std::pair{0.5f, Vec3{0, 0.25f, 0.2f}},
                                  std::pair{0.99f, Vec3{0, 0.25f, 0.2f}}, std::pair{1.0f, Vec3{-0.2f, 0.25f, 0}}}) {
        samplePose(*m, {&clip(*m, "turn"), t}, pose);
        modelMatrices(*m, pose, all);
        expectNear(Vec3(all[skin.joints[0]] * skin.inverseBind[0] * glm::vec4(marker, 1)), want,
                   "marker at " + std::to_string(t));
    }
}

TEST(ModelPose, ChannelsSampleAtAndBetweenKeysForEachInterpolation) {
    const auto m = fixture();
    ASSERT_TRUE(m);
    const ModelChannel* rise = nullptr;
    const ModelChannel* bend = nullptr;
    // `bend` has two channels, one that moves the root and one that turns mid. They are told apart
    // by path and not by position, so their order in the file does not matter; the assertion below
    // catches a missing one.
    for (const ModelChannel& ch : clip(*m, "bend").channels)
        (ch.path == ChannelPath::Translation ? rise : bend) = &ch;
    const ModelChannel& turn = clip(*m, "turn").channels.at(0);
    ASSERT_TRUE(rise && bend);
    // A quaternion holds the sine and cosine of half the angle, so a 90 degree turn uses those of
    // 45 degrees, which are equal, and one constant serves for both.
    const float h90 = std::sin(glm::radians(45.0f));
    struct Case {
        const ModelChannel* channel;
        float t;
        // Rotations are compared as x, y, z, w, with w last, although the Quat constructor takes w
        // first. The comparison is by component, so the sign counts, even though q and -q are the
        // same turn. Halfway through the bend, averaging the two keys without normalising would
        // give 0.354 and 0.854 instead of 0.383 and 0.924, and fail.
        glm::vec4 want;
    } cases[] = {
        {rise, -1.0f, {0, 0, 0, 0}},        // held before the first key
        {rise, 0.0f, {0, 0, 0, 0}},
        {rise, 0.25f, {0, 0.125f, 0, 0}},   // linear between keys
        {rise, 1.0f, {0, 0.5f, 0, 0}},
        {rise, 3.0f, {0, 0.5f, 0, 0}},      // held after the last
        {bend, 0.5f, {std::sin(glm::radians(22.5f)), 0, 0, std::cos(glm::radians(22.5f))}},  // halfway: 45 degrees
        {bend, 1.0f, {h90, 0, 0, h90}},
        {&turn, 0.0f, {0, 0, 0, 1}},
        {&turn, 0.49f, {0, 0, 0, 1}},       // step: the earlier key until the next
        {&turn, 0.5f, {0, -h90, 0, h90}},   // y mirrored: the file's +90 about y is our -90
        {&turn, 0.99f, {0, -h90, 0, h90}},
        {&turn, 1.0f, {0, -1, 0, 0}},
    };
    for (const Case& k : cases) {
        const glm::vec4 got = sampleChannel(*k.channel, k.t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], k.want[i], 1e-4f) << "t " << k.t << " component " << i;
    }
    const ModelClip& idle = clip(*m, "idle");
    // The idle clip lasts 2 s, so 2.5 s is half a second into the second round when looping, and
    // past the end when played once.
    EXPECT_FLOAT_EQ(clipTime(idle, 2.5f, true), 0.5f) << "a loop wraps";
    EXPECT_FLOAT_EQ(clipTime(idle, 2.5f, false), 2.0f) << "once holds at the end";
    EXPECT_FLOAT_EQ(clipTime(idle, 1.5f, false), 1.5f);
}

// A soldier-like object: the model, its animator, and a child kept at the tip node.
constexpr const char* kFigure = R"({"object": {"id": "fig", "position": [2, 0, 5], "rotation": [0, 90, 0],
  "components": [{"type": "Animator", "state": "bend", "fadeTime": 0.2,
                  "states": [{"state": "bend", "loop": false}, {"state": "spin", "clip": "turn"}],
                  "fades": [{"from": "spin", "to": "bend", "seconds": 0.5}]},
                 {"type": "ModelRenderer", "model": "models/Fixture",
                  "tints": [{"material": "Marker", "color": "#ff0000"}]}],
  "children": [{"id": "gun", "components": [{"type": "ModelAttach", "model": "#fig/ModelRenderer", "node": "tip"}]}]}})";

// Owns an engine with the figure loaded into it. The other members point to objects inside that
// engine and are valid only as long as it lives. If the text does not compile, the constructor
// returns early and they stay null, so the tests assert on the ones they need first.
struct Figure {
    Engine engine;
    SceneObject* root = nullptr;
    Animator* animator = nullptr;
    ModelRenderer* model = nullptr;
    SceneObject* gun = nullptr;

    Figure() : engine(config()) {
        std::string error;
        const auto t = engine.loader().compileText(kFigure, "figure", false, &error);
        EXPECT_TRUE(t) << error;
        if (!t) return;
        root = engine.instantiate(*t);
        animator = root->getComponent<Animator>();
        model = root->getComponent<ModelRenderer>();
        gun = root->transform().childCount() ? &root->transform().child(0).object() : nullptr;
    }
    // Static because it runs in the constructor's initialiser list, before any member exists, and
    // because the template test at the end needs the same configuration without a figure.
    static EngineConfig config() {
        EngineConfig c;
        c.assetsDir = kData;
        return c;
    }
    void seconds(float s) {
        // Time passes in whole frames of a sixtieth of a second. Rounding matters: 0.05 s should
        // be 3 frames, and cutting off the fraction could lose one when the product falls just
        // below a whole number. Zero seconds runs no frame.
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) engine.step();
    }
};

TEST(ModelAnimator, TheStateSwitchesAtOnceWhileThePoseFades) {
    Figure f;
    ASSERT_TRUE(f.model && f.animator);
    // One second plays the bend to its end. It does not loop, so it holds there, which is why
    // fromTime is expected to stay at 1 throughout the fade.
    f.seconds(1);
    f.animator->crossFade("spin", 0);
    EXPECT_EQ(f.animator->state(), "spin") << "gameplay sees the new state at once";
    EXPECT_FLOAT_EQ(f.animator->timeInState(), 0);
    // Each `after` is added to those before it, so the checks fall at 0, 0.05, 0.1, 0.2 and 0.7 s.
    // The data has no entry for bend to spin, so the general fade time of 0.2 s applies, and 0.05
    // s in the weight is 0.05 / 0.2 = 0.25.
    struct Step {
        float after;   // seconds since the switch
        float weight;  // of the new state in the pose
    } steps[] = {{0, 0}, {0.05f, 0.25f}, {0.05f, 0.5f}, {0.1f, 1}, {0.5f, 1}};
    for (const Step& s : steps) {
        f.seconds(s.after);
        EXPECT_NEAR(f.animator->fadeWeight(), s.weight, 1e-3f);
        const PoseSample p = f.model->poseSample();
        EXPECT_EQ(p.clip, &clip(*f.model->asset(), "turn")) << "the state's clip from its settings";
        if (s.weight < 1) {
            EXPECT_EQ(p.from, &clip(*f.model->asset(), "bend"));
            EXPECT_NEAR(p.fromTime, 1.0f, 1e-4f) << "a clip played once holds at its end while it fades out";
        } else {
            // Once the new state has full weight the sample drops the old clip, so a null `from`
            // is how users of the sample can tell that no fade is running.
            EXPECT_EQ(p.from, nullptr);
        }
    }
    // The fade of this transition comes from the data.
    f.animator->crossFade("bend", 0);
    // Spin to bend has its own entry of 0.5 s, so a quarter of a second is half the fade. With the
    // general 0.2 s the weight would already be 1.
    f.seconds(0.25f);
    EXPECT_NEAR(f.animator->fadeWeight(), 0.5f, 1e-3f);

    // Halfway through a fade every node lies between the two clips' poses.
    const ModelAsset& m = *f.model->asset();
    const int tip = m.findNode("tip");
    const PoseSample now = f.model->poseSample();
    // The two clips are sampled separately at the times the blend uses. The mixed tip must be
    // nearer to each of them than they are to each other. It is not tested for lying on the
    // straight line between them, because blended rotations carry the tip along a curve.
    const Vec3 from = origin(sampleNodeMatrix(m, {now.from, now.fromTime}, tip));
    const Vec3 to = origin(sampleNodeMatrix(m, {now.clip, now.time}, tip));
    const Vec3 mid = origin(f.model->nodeMatrices()[tip]);
    EXPECT_LT(glm::length(mid - from), glm::length(to - from));
    EXPECT_LT(glm::length(mid - to), glm::length(to - from));
    expectNear(origin(f.model->nodeMatrix(tip)), mid, "the chain alone agrees with the whole pose");
}

// An overlay (a flinch) plays its clip over the state's pose and leaves the state alone: its
// weight rises to its peak halfway and is gone at its end.
TEST(ModelAnimator, AnOverlayPlaysOverThePoseAndLeavesTheStateAlone) {
    Figure f;
    ASSERT_TRUE(f.model && f.animator);
    f.animator->crossFade("spin", 0);
    // Long enough for the 0.2 s fade into spin to finish, so that the overlay is the only blend
    // left in the pose.
    f.seconds(1);
    const ModelAsset& m = *f.model->asset();
    const int tip = m.findNode("tip");
    const int switches = f.animator->switches();
    f.animator->overlay("bend", 0.4f, 0.8f);
    // An overlay of 0.4 s with a peak of 0.8 rises and falls in a straight line. The steps add up:
    // 0.1 s is halfway to the peak, so 0.4; 0.2 s is the peak; 0.3 s is 0.4 again; from 0.4 s on
    // the weight is 0 and the sample's overlay pointer is null.
    struct Step {
        float after;   // seconds since the last step
        float weight;  // of the overlay in the pose
    } steps[] = {{0.1f, 0.4f}, {0.1f, 0.8f}, {0.1f, 0.4f}, {0.1f, 0}, {0.2f, 0}};
    for (const Step& s : steps) {
        f.seconds(s.after);
        SCOPED_TRACE(f.animator->timeInOverlay());
        EXPECT_EQ(f.animator->state(), "spin");
        EXPECT_EQ(f.animator->switches(), switches) << "no switch of state";
        EXPECT_NEAR(f.animator->overlayWeight(), s.weight, 1e-3f);
        const PoseSample p = f.model->poseSample();
        EXPECT_EQ(p.clip, &clip(m, "turn"));
        if (s.weight == 0) {
            EXPECT_EQ(p.overlay, nullptr) << "over";
            continue;
        }
        EXPECT_EQ(p.overlay, &clip(m, "bend"));
        // The tip lies between the state's pose and the overlay's, nearer the overlay at the peak.
        const Vec3 base = origin(sampleNodeMatrix(m, {p.clip, p.time}, tip));
        const Vec3 over = origin(sampleNodeMatrix(m, {&clip(m, "bend"), p.overlayTime}, tip));
        const Vec3 now = origin(f.model->nodeMatrices()[tip]);
        // The next two checks only mean something when the two poses put the tip in different
        // places. With no gap between them neither could hold, so the test stops here with a clear
        // cause.
        ASSERT_GT(glm::length(over - base), 1e-3f);
        EXPECT_LT(glm::length(now - base), glm::length(over - base));
        EXPECT_LT(glm::length(now - over), glm::length(over - base));
        expectNear(origin(f.model->nodeMatrix(tip)), now, "the chain alone agrees with the whole pose");
    }
}

TEST(ModelAnimator, TintsReplaceTheirMaterialsColourAndDrawsCarryThePose) {
    Figure f;
    ASSERT_TRUE(f.model);
    const ModelAsset& m = *f.model->asset();
    const auto& colors = f.model->materialColors();
    ASSERT_EQ(colors.size(), m.materials.size());
    // Colours are indexed by material, in the asset's order. A tint replaces the base colour
    // outright and is not multiplied into it: the marker's own blue of 0.9 is gone and the result
    // is pure red. Materials without a tint keep the asset's colour.
    EXPECT_EQ(colors[m.findMaterial("Marker")], (Color{1, 0, 0, 1}));
    EXPECT_EQ(colors[m.findMaterial("Body")], m.materials[m.findMaterial("Body")].baseColor);

    const auto draws = f.engine.service<Renderer>().collectModelDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].asset, &m);
    EXPECT_EQ(draws[0].nodeMatrices->size(), m.nodes.size());
    EXPECT_EQ(draws[0].world, f.root->transform().worldMatrix());
    f.root->setActive(false);
    EXPECT_TRUE(f.engine.service<Renderer>().collectModelDraws().empty()) << "an inactive model is not drawn";
}

TEST(ModelAttach, TheAttachedObjectFollowsItsAnimatedNode) {
    Figure f;
    ASSERT_TRUE(f.gun);
    const ModelAsset& m = *f.model->asset();
    const int tip = m.findNode("tip");
    // The steps add up to 0.25, 0.5, 1 and 1.5 s, so the last check falls after the clip's end,
    // where the held pose must keep the attached object in place.
    for (const float step : {0.25f, 0.25f, 0.5f, 0.5f}) {
        f.seconds(step);
        // Headless the point is worked out when asked for, as the last late update left the pose.
        ModelAttach::settleAbove(f.gun->transform());
        const Vec3 local = origin(sampleNodeMatrix(m, f.model->poseSample(), tip));
        expectNear(f.gun->transform().localPosition(), local, "local at " + std::to_string(f.animator->timeInState()));
        expectNear(f.gun->transform().position(), Vec3(f.root->transform().worldMatrix() * glm::vec4(local, 1)), "world");
    }
    // At 1 s the bend is done (once): the tip is 1 m up and 1 m in front of the model; the model
    // faces +x (turned 90 about y) from (2, 0, 5).
    expectNear(f.gun->transform().position(), {3, 1, 5}, "bend held at its end");
    // The version serves as a record of writes to the transform. Comparing it shows that nothing
    // was written at all, which comparing positions could not, since writing the same position
    // again would look the same.
    const std::uint64_t still = f.gun->transform().version();
    f.seconds(0.1f);
    ModelAttach::settleAbove(f.gun->transform());
    EXPECT_EQ(f.gun->transform().version(), still) << "a pose that holds still leaves the point alone";

    f.animator->crossFade("spin", 0);
    // No frame has run since the switch, so the new clip's weight is still 0 and the pose is the
    // old one. Placing the object now must find nothing to change.
    f.gun->getComponent<ModelAttach>()->place();
    EXPECT_EQ(f.gun->transform().version(), still) << "the fade starts at the old pose";
}

// The fixture as a .glb rebuilt after a change to its JSON or its binary chunk.
struct Glb {
    Json json;
    std::vector<std::uint8_t> bin;

    static Glb fixture() {
        const auto bytes = fixtureBytes();
        std::uint32_t jsonLength, binLength;
        // memcpy reads the length without needing an aligned address. The file stores it
        // little-endian, so this relies on a little-endian machine, whereas bytes() writes its
        // numbers out byte by byte.
        std::memcpy(&jsonLength, bytes.data() + 12, 4);
        std::memcpy(&binLength, bytes.data() + 20 + jsonLength, 4);
        Glb g;
        g.json = Json::parse(bytes.begin() + 20, bytes.begin() + 20 + jsonLength);
        g.bin.assign(bytes.begin() + 28 + jsonLength, bytes.begin() + 28 + jsonLength + binLength);
        return g;
    }
    std::vector<std::uint8_t> bytes() const {
        // Edited JSON may have any length, but chunks must end on a multiple of 4, and the format
        // pads JSON with spaces. This has to happen before the lengths below are written, since
        // they count the padding. The binary chunk needs none, because the tests overwrite its
        // bytes without changing its size.
        std::string text = json.dump();
        while (text.size() % 4) text += ' ';
        std::vector<std::uint8_t> out;
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        u32(0x46546C67);  // "glTF"
        u32(2);
        u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
        u32(static_cast<std::uint32_t>(text.size()));
        u32(0x4E4F534A);
        for (const char ch : text) out.push_back(static_cast<std::uint8_t>(ch));
        u32(static_cast<std::uint32_t>(bin.size()));
        u32(0x004E4942);
        for (const std::uint8_t byte : bin) out.push_back(byte);
        return out;
    }
    // The bytes of accessor `a`'s first element in the binary chunk.
    std::uint8_t* element(int a) {
        // An element's place is its view's offset plus its own offset within the view; either may
        // be left out of the JSON and then counts as 0. The pointer leads into `bin`, so it is
        // good only until `bin` is resized.
        const Json& acc = json["accessors"][a];
        const Json& view = json["bufferViews"][acc["bufferView"].get<int>()];
        return bin.data() + view.value("byteOffset", 0) + acc.value("byteOffset", 0);
    }
};

TEST(ModelLoad, BrokenFilesAreRefusedWithOneLineSayingWhatIsWrong) {
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> bytes;
        std::function<void(ModelLimits&)> limits;
        const char* says;
    };
    // Returns a function that makes the broken file when its case runs. Each call starts from a
    // fresh copy of the fixture, so one case's damage cannot reach another, and `change` is
    // captured by value because the returned function outlives this call.
    auto edited = [](std::function<void(Glb&)> change) {
        return [change] {
            Glb g = Glb::fixture();
            change(g);
            return g.bytes();
        };
    };
    auto fixtureAsIs = [] { return fixtureBytes(); };
    const float nan = std::nanf("");
    // Each case breaks one thing, so the message must come from the check it names. The caps are
    // lowered instead of the files being made huge. With the joint list cut to two entries only
    // joints 0 and 1 exist, while the column's top is still bound to joint 2. NaN goes into the
    // binary data because JSON has no way to write it.
    const std::vector<Case> cases = {
        {"not glTF", [] { return std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}; }, nullptr, "not a glTF model"},
        {"truncated", [] { auto b = fixtureBytes(); b.resize(b.size() / 2); return b; }, nullptr, "not a glTF model"},
        {"over the file cap", fixtureAsIs, [](ModelLimits& l) { l.maxFileBytes = 1000; }, "over the file cap of 1000"},
        {"over the vertex cap", fixtureAsIs, [](ModelLimits& l) { l.maxVertices = 20; }, "vertices, over the cap of 20"},
        {"over the index cap", fixtureAsIs, [](ModelLimits& l) { l.maxIndices = 20; }, "indices, over the cap of 20"},
        {"over the node cap", fixtureAsIs, [](ModelLimits& l) { l.maxNodes = 3; }, "6 nodes, over the cap of 3"},
        {"over the texture cap", fixtureAsIs, [](ModelLimits& l) { l.maxTextureSide = 2; }, "over the texture cap of 2x2"},
        {"accessor out of range", edited([](Glb& g) { g.json["accessors"][0]["count"] = 100000; }), nullptr,
         "accessor 0 reads past the end of its buffer view"},
        {"joint past the skin", edited([](Glb& g) { g.json["skins"][0]["joints"] = Json::array({3, 2}); }), nullptr,
         "joint 2 of a skin of 2 joints"},
        {"too many joints", edited([](Glb& g) { g.json["skins"][0]["joints"] = std::vector<int>(65, 3); }), nullptr,
         "65 joints, over the cap of 64"},
        {"NaN in a matrix", edited([nan](Glb& g) { std::memcpy(g.element(g.json["skins"][0]["inverseBindMatrices"].get<int>()), &nan, 4); }),
         nullptr, "holds NaN or infinity"},
        {"cycle in the tree", edited([](Glb& g) { g.json["nodes"][0]["children"] = Json::array({5}); }), nullptr,
         "the node tree has a cycle"},
        {"clip on a missing node", edited([](Glb& g) { g.json["animations"][0]["channels"][0]["target"]["node"] = 99; }), nullptr,
         "animates a missing node 99"},
        {"not triangles", edited([](Glb& g) { g.json["meshes"][0]["primitives"][0]["mode"] = 1; }), nullptr,
         "only triangles are drawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelLoadOptions options;
        if (c.limits) c.limits(options.limits);
        std::string error;
        EXPECT_FALSE(loadModelBytes(c.bytes(), true, "models/Broken.glb", options, &error));
        // rfind with position 0 can only match at the very start, so this asks whether the error
        // begins with the model's name.
        EXPECT_EQ(error.rfind("models/Broken.glb: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }

    std::string error;
    EXPECT_FALSE(loadModelFile(kData + "/models/Missing.glb", "Missing.glb", {}, &error));
    EXPECT_EQ(error, "Missing.glb: missing model (no such file)");
    // The control for the cases above: an unedited copy that went through the same parsing and
    // writing loads, so their refusals come from the edits and not from the rebuild.
    ASSERT_TRUE(loadModelBytes(Glb::fixture().bytes(), true, "rebuilt", {}, &error)) << "the rebuild itself is sound: " << error;
}

// Damaged copies of the fixture: every one is either read or refused with its line, never a crash
// (the sanitizer build runs this too).
TEST(ModelLoad, DamagedFilesNeverCrashTheLoader) {
    const auto good = fixtureBytes();
    // The seed is fixed and the generator's output is set by the C++ standard, so the same damage
    // is made on every run and a failure can be repeated.
    std::mt19937 random(19);
    std::vector<std::vector<std::uint8_t>> damaged;
    // Cuts the file short at every 37th length, starting with an empty file, so the cuts fall in
    // the header, the JSON and the binary data alike.
    for (std::size_t n = 0; n < good.size(); n += 37) damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    for (int i = 0; i < 600; ++i) {
        auto b = good;
        // Flips one to four single bits, depending on i. Some flips land where they do no harm and
        // the file still loads, so the loop below accepts either outcome.
        for (int k = 0; k < 1 + i % 4; ++k) b[random() % b.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        damaged.push_back(std::move(b));
    }
    std::uint32_t jsonLength;
    std::memcpy(&jsonLength, good.data() + 12, 4);
    // Writes false sizes over the three length fields: the whole file at byte 8, the JSON chunk at
    // 12 and the binary chunk just after the JSON. The largest values would wrap around if a
    // loader added an offset to them in 32 bits.
    for (const std::uint32_t lie : {0u, 1u, 7u, 0x7fffffffu, 0xffffffffu, static_cast<std::uint32_t>(good.size())}) {
        for (const std::size_t at : {std::size_t{8}, std::size_t{12}, std::size_t{20} + jsonLength}) {
            auto b = good;
            std::memcpy(b.data() + at, &lie, 4);
            damaged.push_back(std::move(b));
        }
    }
    int refused = 0;
    for (const auto& b : damaged) {
        std::string error;
        if (!loadModelBytes(b, true, "Damaged.glb", {}, &error)) {
            ++refused;
            EXPECT_EQ(error.rfind("Damaged.glb: ", 0), 0u) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
    // Guards against a loader that accepts nearly everything, which would pass the loop above
    // without a single error line being checked.
    EXPECT_GT(refused, static_cast<int>(damaged.size()) / 4);
}

TEST(ModelLoad, TemplatesNamingAMissingModelNodeOrMaterialAreRefused) {
    Engine engine(Figure::config());
    // Puts the given components on object `a`, beside a child made from a template. A case can
    // therefore refer to a model on the same object or reach into the instance through `#inst`.
    // Only success is returned; the reason for a refusal is left in `error`.
    auto compile = [&](const std::string& components, std::string& error) {
        const std::string text = R"({"object": {"id": "a", "components": [)" + components + "]," +
                                 R"("children": [{"id": "inst", "template": "templates/ModelFigure"}]}})";
        return engine.loader().compileText(text, "t.json", false, &error) != nullptr;
    };
    const std::string renderer = R"({"type": "ModelRenderer", "model": "models/Fixture"})";
    struct Case {
        std::string components;
        const char* says;  // empty: loads
    } cases[] = {
        {renderer + R"(, {"type": "ModelAttach", "model": "#a/ModelRenderer", "node": "tip"})", ""},
        {R"({"type": "ModelAttach", "model": "#inst/ModelRenderer", "node": "tip"})", ""},  // into an instance
        {R"({"type": "ModelRenderer", "model": "models/Nothing"})",
         "object.components[0].model: cannot load model \"models/Nothing\" ("},
        {R"({"type": "ModelRenderer", "model": "templates/ModelFigure"})", "not a model path like"},
        {renderer + R"(, {"type": "ModelAttach", "model": "#a/ModelRenderer", "node": "grip.R"})",
         "object.components[1].node: the model \""},
        {R"({"type": "ModelAttach", "model": "#inst/ModelRenderer", "node": "muzzle"})", "has no node \"muzzle\""},
        {R"({"type": "ModelAttach", "model": "#a/ModelRenderer", "node": "tip"})", "object \"a\" has no ModelRenderer"},
        {R"({"type": "ModelRenderer", "model": "models/Fixture", "tints": [{"material": "Uniform", "color": "#ffffff"}]})",
         "object.components[0].tints[0].material: the model \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        std::string error;
        const bool loaded = compile(c.components, error);
        // An empty text marks the cases that must load, and they skip the checks on the error.
        if (!*c.says) {
            EXPECT_TRUE(loaded) << error;
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(error.rfind("t.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(engine.loader().loadModel("models/Fixture", &error), engine.loader().loadModel("models/Fixture", &error))
        << "loaded once and shared";
}

}  // namespace
}  // namespace platform
