// Frames drawn by the GL renderer in an offscreen window, read back as pixels: the sun's shadow
// darkens the ground under a box (and only there), a lower render scale draws the same picture
// stretched to the window, a model shows its texture where its pose puts it, skinned or not, and
// a model's rim light brightens the faces seen edge-on, not those that face the camera.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Renderer.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 144, kHeight = 256;  // the portrait picture's aspect: no bars

// The window system's libraries (the desktop bus that the video layer opens, the GL driver) keep
// memory of their own to the end of the process; the leak checker leaves what they allocate while
// the window draws to them. Our own code's leaks are caught by the headless tests.
struct WindowLibrariesKeepTheirMemory {
#if defined(__SANITIZE_ADDRESS__)
    WindowLibrariesKeepTheirMemory() { __lsan_disable(); }
    ~WindowLibrariesKeepTheirMemory() { __lsan_enable(); }
#endif
};

struct Rgb {
    float r = 0, g = 0, b = 0;
    float sum() const { return r + g + b; }
};

// A small world: grey ground, a box floating a metre and a half above it, a sun from high up
// and a little to the side, and a camera looking down at the spot under the box; drawn once in
// an offscreen window at a render scale and read back.
class Picture {
public:
    explicit Picture(float scale, const std::function<void(Scene&)>& more = {}) {
        EngineConfig config;
        config.headless = false;
        config.assetsDir = RIDGELINE_SOURCE_ASSETS;
        config.screenWidth = kWidth;
        config.screenHeight = kHeight;
        engine_.emplace(config);
        Scene& scene = engine_->scene();
        SceneObject& sun = scene.createObject("Sun");
        sun.transform().setRotation(euler(80, 20, 0));
        sun.addComponent<Environment>().fogStart = 500;
        SceneObject& cam = scene.createObject("Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 6, -6});
        cam.transform().setRotation(euler(45, 0, 0));
        cam.addComponent<Camera>();
        SceneObject& ground = scene.createObject("Ground");
        ground.addComponent<MeshRenderer>().mesh = PrimitiveMesh::Plane;
        ground.getComponent<MeshRenderer>()->material()->color = {0.6f, 0.6f, 0.6f, 1};
        SceneObject& box = scene.createObject("Box");
        box.transform().setPosition({0, 1.5f, 0});
        box.addComponent<MeshRenderer>().mesh = PrimitiveMesh::Box;
        box.getComponent<MeshRenderer>()->material()->color = {0.8f, 0.2f, 0.2f, 1};
        boxCentre_ = box.transform().position();
        if (more) more(scene);
        drawn_ = draw(scale);
    }

    bool drawn() const { return drawn_; }
    const Renderer& renderer() const { return engine_->service<Renderer>(); }
    Vec3 boxCentre() const { return boxCentre_; }
    // Where the sun's ray through the box's centre meets the ground.
    Vec3 underTheBox() const {
        const Vec3 sun = renderer().sunDirection();
        return boxCentre_ + sun * (boxCentre_.y / -sun.y);
    }
    // The average colour of a few pixels around the screen point of a world point.
    Rgb at(Vec3 world) const {
        const auto p = Camera::main(*engine_)->worldToScreen(world, kWidth, kHeight);
        EXPECT_TRUE(p);
        Rgb c;
        int n = 0;
        for (int dy = -2; p && dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = static_cast<int>(p->x) + dx, y = static_cast<int>(p->y) + dy;
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                const std::uint8_t* px = &pixels_[(static_cast<std::size_t>(y) * kWidth + x) * 3];
                c.r += px[0], c.g += px[1], c.b += px[2];
                ++n;
            }
        return n ? Rgb{c.r / n, c.g / n, c.b / n} : c;
    }

private:
    bool draw(float scale) {
        [[maybe_unused]] const WindowLibrariesKeepTheirMemory theirs;
        RenderConfig window;
        window.width = kWidth;
        window.height = kHeight;
        window.offscreen = true;
        window.msaaSamples = 0;
        window.vsync = false;
        window.renderScale = scale;
        std::string error;
        Renderer& renderer = engine_->service<Renderer>();
        if (!renderer.openWindow(window, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        engine_->step(1.0f / 60);
        const fs::path png = fs::temp_directory_path() / ("ridgeline-picture-" + std::to_string(::getpid()) + ".png");
        const bool saved = renderer.saveScreenshot(png, &error);
        EXPECT_TRUE(saved) << error;
        int w = 0, h = 0, n = 0;
        std::uint8_t* data = saved ? stbi_load(png.c_str(), &w, &h, &n, 3) : nullptr;
        std::error_code ec;
        fs::remove(png, ec);
        if (!data || w != kWidth || h != kHeight) {
            ADD_FAILURE() << "the frame did not read back at " << kWidth << "x" << kHeight;
            if (data) stbi_image_free(data);
            return false;
        }
        pixels_.assign(data, data + static_cast<std::size_t>(w) * h * 3);
        stbi_image_free(data);
        return true;
    }

    mutable std::optional<Engine> engine_;  // its services are looked up through a non-const engine
    Vec3 boxCentre_{0.f};
    std::vector<std::uint8_t> pixels_;
    bool drawn_ = false;
};

TEST(RenderPicture, TheBoxsShadowDarkensTheGroundUnderItAtEveryRenderScale) {
    std::optional<float> fullLit;
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "render scale " << scale);
        const Picture pic(scale);
        ASSERT_TRUE(pic.drawn());
        EXPECT_EQ(pic.renderer().lastFrame().renderScale, scale);
        const Vec3 shade = pic.underTheBox();
        const Rgb shadowed = pic.at(shade), lit = pic.at(shade + Vec3{2.2f, 0, 0}), litOther = pic.at(shade + Vec3{-2.2f, 0, 0.5f});
        EXPECT_LT(shadowed.sum(), lit.sum() * 0.8f) << "the ground under the box is not in its shadow";
        EXPECT_NEAR(lit.sum(), litOther.sum(), 12) << "lit ground either side of the shadow differs: acne or a stray shadow";
        // The scaled view is the same picture, stretched over the whole window.
        if (!fullLit) fullLit = lit.sum();
        EXPECT_NEAR(lit.sum(), *fullLit, 9);
        const Rgb box = pic.at(pic.boxCentre() + Vec3{0, 0.5f, 0});
        EXPECT_GT(box.r, box.g + 40) << "the red box is not where it was";
    }
}

namespace {

// A quad of 1.2 m a side facing the camera (-z), seen from both sides, in material 0.
ModelPrimitive Quad(Vec3 centre, std::array<std::uint8_t, 4> joints, glm::vec4 weights) {
    ModelPrimitive p;
    for (const Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}})
        p.vertices.push_back({centre + Vec3{c.x * 0.6f, c.y * 0.6f, 0}, {0, 0, -1}, (c + 1.0f) * 0.5f, joints, weights});
    p.indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    p.material = 0;
    return p;
}

// A green texture on a white material; an unskinned quad on the left, and on the right a quad
// bound at a metre up to a joint that the pose lifts by another metre.
std::shared_ptr<ModelAsset> TexturedModel() {
    auto a = std::make_shared<ModelAsset>();
    a->file = "test/textured";
    a->textures.push_back({2, 2, std::vector<std::uint8_t>{40, 200, 60, 255, 40, 200, 60, 255, 40, 200, 60, 255, 40, 200, 60, 255}});
    a->materials.push_back({"Body", {1, 1, 1, 1}, 0, 0, 1});
    a->meshes.push_back({"plain", {Quad({-1.2f, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0})}});
    a->meshes.push_back({"skinned", {Quad({1.2f, 1, 0}, {0, 0, 0, 0}, {1, 0, 0, 0})}});
    a->nodes.push_back({"plain", -1, {}, Vec3{0.f}, Quat{1, 0, 0, 0}, Vec3{1.f}, 0, -1});
    a->nodes.push_back({"joint", -1, {}, Vec3{0, 1, 0}, Quat{1, 0, 0, 0}, Vec3{1.f}, -1, -1});
    a->nodes.push_back({"body", -1, {}, Vec3{0.f}, Quat{1, 0, 0, 0}, Vec3{1.f}, 1, 0});
    ModelSkin skin;
    skin.joints = {1};
    skin.inverseBind = {glm::mat4(1)};  // bound with the joint at the origin: the rest pose lifts by 1 m
    a->skins.push_back(skin);
    return a;
}

bool Green(const Rgb& c) { return c.g > c.r + 60 && c.g > c.b + 60; }

}  // namespace

TEST(RenderPicture, AModelShowsItsTextureWhereItsPosePutsIt) {
    const auto asset = TexturedModel();
    const Picture pic(1.0f, [&asset](Scene& scene) {
        SceneObject& o = scene.createObject("Model");
        o.transform().setPosition({0, 0, 2});
        o.addComponent<ModelRenderer>().model.asset = asset;
    });
    ASSERT_TRUE(pic.drawn());
    EXPECT_EQ(pic.renderer().lastFrame().models, 1);
    const Rgb plain = pic.at({-1.2f, 1, 2}), lifted = pic.at({1.2f, 2, 2}), bindPlace = pic.at({1.2f, 0.6f, 2});
    EXPECT_TRUE(Green(plain)) << "the unskinned quad shows " << plain.r << "," << plain.g << "," << plain.b;
    EXPECT_TRUE(Green(lifted)) << "the skinned quad where its joint lifts it shows " << lifted.r << "," << lifted.g << ","
                               << lifted.b;
    EXPECT_FALSE(Green(bindPlace)) << "the skinned quad is still where it was bound";
}

// Two dark quads side by side, the left one's normal towards the camera, the right one's across
// the view (as a figure's outline is); drawn with and without a red rim.
TEST(RenderPicture, ARimLightsTheFacesSeenEdgeOnInItsColour) {
    const Vec3 toCamera = glm::normalize(Vec3{0, 6, -6} - Vec3{0, 1, 2});
    auto asset = std::make_shared<ModelAsset>();
    asset->file = "test/rim";
    asset->materials.push_back({"Body", {0.2f, 0.2f, 0.2f, 1}, -1, 0, 1});
    ModelPrimitive facing = Quad({-1.2f, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0});
    ModelPrimitive edgeOn = Quad({1.2f, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0});
    for (ModelVertex& v : facing.vertices) v.normal = toCamera;
    for (ModelVertex& v : edgeOn.vertices) v.normal = {1, 0, 0};
    asset->meshes.push_back({"quads", {facing, edgeOn}});
    asset->nodes.push_back({"quads", -1, {}, Vec3{0.f}, Quat{1, 0, 0, 0}, Vec3{1.f}, 0, -1});
    const auto picture = [&asset](Color rim) {
        return Picture(1.0f, [&asset, rim](Scene& scene) {
            SceneObject& o = scene.createObject("Model");
            o.transform().setPosition({0, 0, 2});
            ModelRenderer& model = o.addComponent<ModelRenderer>();
            model.model.asset = asset;
            model.rim = rim;
        });
    };
    const Picture plain = picture({0, 0, 0, 0}), rimmed = picture({1, 0, 0, 1});
    ASSERT_TRUE(plain.drawn() && rimmed.drawn());
    const Vec3 left{-1.2f, 1, 2}, right{1.2f, 1, 2};
    EXPECT_GT(rimmed.at(right).r, plain.at(right).r + 150) << "the face seen edge-on takes the rim's red";
    EXPECT_NEAR(rimmed.at(right).g, plain.at(right).g, 3) << "and only its red";
    EXPECT_NEAR(rimmed.at(left).r, plain.at(left).r, 3) << "the face towards the camera takes none";
}

}  // namespace
