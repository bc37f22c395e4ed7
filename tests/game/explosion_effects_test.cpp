// The shipped explosion effects (barrel, gun car, kill zone) on flat ground: the flash of light
// at the blast that fades out in 0.3 s, and the debris thrown up that falls, comes to rest on the
// ground and goes with the effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/enemies/Debris.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/PointLight.h"
#include "platform/render/Renderer.h"

namespace {

using platform::Vec3;

// Each test gets its own engine over the shipped assets and a slab to land on. The engine is held
// by pointer because its configuration is filled in SetUp, so nothing may use it before then.
class ExplosionEffects : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EngineConfig config;
        config.assetsDir = RIDGELINE_SOURCE_ASSETS;
        engine = std::make_unique<platform::Engine>(config);
        platform::SceneObject& ground = engine->scene().createObject("Ground");
        // The slab is 1 m thick and centred at -0.5, so its top face lies at y = 0, the height the
        // debris is measured against later.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<platform::BoxCollider>().setSize({60, 1, 60});
    }

    std::vector<game::Debris*> DebrisOf(platform::SceneObject& fx) { return fx.getComponentsInChildren<game::Debris>(); }
    std::vector<platform::LightDraw> Lights() { return engine->service<platform::Renderer>().collectLights(); }

    std::unique_ptr<platform::Engine> engine;
};

TEST_F(ExplosionEffects, AFlashOfLightFadesIn0point3sAndDebrisFallsToRestAndGoesWithTheEffect) {
    struct Case {
        const char* resource;
        double restBy;                   // seconds: every piece lies still by then
        std::optional<double> lifetime;  // none: its owner removes it (the gun car, after 2 s)
    };
    const Case cases[] = {
        {"templates/effects/BarrelExplosion", 1.9, 2},
        {"templates/effects/CarExplosion", 1.9, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        const auto effect = engine->loadTemplate(c.resource);
        ASSERT_TRUE(effect);
        const Vec3 at{3, 0.6f, 5};
        // The effect is moved to its place before a frame runs, so the light and the debris are
        // first seen from the blast's point.
        platform::SceneObject* fx = engine->instantiate(*effect);
        ASSERT_TRUE(fx);
        fx->transform().setPosition(at);
        // The reference turns false once the object is destroyed, which the raw pointer cannot
        // show; the checks of the lifetime rely on it.
        const platform::Ref<platform::SceneObject> alive(fx);
        const double start = engine->time().now;

        engine->runFrames(1);
        auto lights = Lights();
        ASSERT_EQ(lights.size(), 1u) << "one light at the blast";
        const float full = lights[0].color.r;
        EXPECT_GT(full, 2) << "bright: well over the sun's light";
        EXPECT_LT(glm::distance(lights[0].position, at), 2.0f);
        engine->runFor(0.15);
        lights = Lights();
        ASSERT_EQ(lights.size(), 1u);
        EXPECT_NEAR(lights[0].color.r / full, 0.5, 0.1) << "half way through its fade";
        // With the first frame and the 0.15 s before, this comes to a little over 0.35 s, past the
        // end of the fade.
        engine->runFor(0.2);
        EXPECT_TRUE(Lights().empty()) << "out after 0.3 s";

        const std::vector<game::Debris*> debris = DebrisOf(*fx);
        ASSERT_GE(debris.size(), 3u);
        ASSERT_LE(debris.size(), 8u) << "a few pieces, to keep it cheap";
        float highest = 0;
        for (game::Debris* d : debris) highest = std::max(highest, d->transform().position().y);
        EXPECT_GT(highest, at.y + 1) << "thrown up and out";
        // Never through the ground, and all lying on it well within the effect's time.
        while (engine->time().now - start < c.restBy) {
            // Stepping one frame at a time catches a piece that dips through the ground even for a
            // single frame, which one long run would miss.
            engine->runFrames(1);
            for (game::Debris* d : debris) ASSERT_GT(d->transform().position().y, -0.05f) << "at " << engine->time().now;
        }
        // The height is dropped from both points, so the spread is the distance along the ground
        // of the farthest piece from the blast.
        float spread = 0;
        for (game::Debris* d : debris) {
            EXPECT_TRUE(d->resting());
            EXPECT_NEAR(d->transform().position().y, 0, 0.05f) << "on the ground";
            const Vec3 p = d->transform().position();
            spread = std::max(spread, glm::distance(Vec3{p.x, 0, p.z}, Vec3{at.x, 0, at.z}));
        }
        EXPECT_GT(spread, 1.0f) << "scattered round the blast";

        if (c.lifetime) {
            // The time already spent is taken off, so the two checks fall about 0.1 s either side
            // of the lifetime: near 1.9 s and 2.1 s for one of 2 s.
            engine->runFor(*c.lifetime - (engine->time().now - start) - 0.1);
            EXPECT_TRUE(alive) << "still there just before its time";
            engine->runFor(0.2);
            EXPECT_FALSE(alive) << "gone, debris and all";
        } else {
            // An effect without a lifetime has to be removed by hand, and a frame run, or its
            // pieces would still be in the scene for a case added after it.
            engine->destroy(*fx);
            engine->runFrames(1);
        }
    }
}

}  // namespace
