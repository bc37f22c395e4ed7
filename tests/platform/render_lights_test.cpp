// Point lights as the renderer hands them to the meshes: only live lights that give light, the
// brightest first and no more than the shader takes, and a flash fading from its activation.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/PointLight.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

// Builds lights in a real Engine and checks the list that Renderer::collectLights returns for
// them. AddLight gives each light a red of 1, so the collected red equals the light's current
// strength, and Reds reduces a list to those numbers in the renderer's order. The fade test moves
// time on with runFor between readings.
PointLight& AddLight(Engine& engine, float x, float intensity, float fadeSeconds = 0) {
    SceneObject& o = engine.scene().createObject("Light");
    o.transform().setPosition({x, 1, 0});
    PointLight& l = o.addComponent<PointLight>();
    l.color = {1, 0.5f, 0.25f, 1};
    l.intensity = intensity;
    l.fadeSeconds = fadeSeconds;
    return l;
}

std::vector<float> Reds(Engine& engine) {
    std::vector<float> out;
    for (const LightDraw& l : engine.service<Renderer>().collectLights()) out.push_back(l.color.r);
    return out;
}

TEST(PointLights, TheBrightestLiveOnesUpToTheLimitTheirColourTimesTheIntensity) {
    Engine engine;
    // Each light's x equals its intensity, so a position tells which light was kept. Of these six,
    // 5, 4, 3 and 2 fill the limit, 1 is cut off and 0 is dark.
    for (float i : {1.0f, 5.0f, 0.0f, 3.0f, 2.0f, 4.0f}) AddLight(engine, i, i);
    // At 9 it would head the list if inactive lights were counted.
    AddLight(engine, 9, 9).object().setActive(false);
    const std::vector<LightDraw> lights = engine.service<Renderer>().collectLights();
    ASSERT_EQ(lights.size(), static_cast<std::size_t>(Renderer::kMaxLights));
    EXPECT_EQ(Reds(engine), (std::vector<float>{5, 4, 3, 2})) << "an inactive light and a dark one never count";
    // Green is 0.5 times the intensity of 5.
    EXPECT_FLOAT_EQ(lights[0].color.g, 2.5f);
    EXPECT_EQ(lights[0].position, (Vec3{5, 1, 0}));
}

TEST(PointLights, AFlashFadesToDarkOverItsTimeFromItsActivationAndAgainWhenSwitchedOnAgain) {
    Engine engine;
    PointLight& flash = AddLight(engine, 0, 4, 0.3f);
    AddLight(engine, 1, 1);  // steady
    EXPECT_EQ(Reds(engine), (std::vector<float>{4, 1}));
    engine.runFor(0.15);
    ASSERT_EQ(Reds(engine).size(), 2u);
    // Half of the 0.3 s has passed, so 4 has dropped to about 2, still ahead of the steady light
    // at 1.
    EXPECT_NEAR(Reds(engine)[0], 2, 0.1);
    engine.runFor(0.2);
    EXPECT_EQ(Reds(engine), (std::vector<float>{1})) << "out after 0.3 s; the steady one stays";
    engine.runFor(5);
    EXPECT_EQ(Reds(engine), (std::vector<float>{1}));
    flash.object().setActive(false);
    flash.object().setActive(true);
    EXPECT_EQ(Reds(engine), (std::vector<float>{4, 1})) << "a flash played again starts bright";
}

}  // namespace
