// A small shooting range for the on-foot gun and crosshair tests: the flow controller, a camera,
// the sound holder, an avatar with three catalogue guns and a reload ring, and a wide target
// 20 m ahead. The finger is set frame by frame; shots are counted by their sounds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/camera/GameCamera.h"
#include "game/enemies/HitReceiver.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/player/AimController.h"
#include "game/player/PlayerReloadBar.h"
#include "game/player/Projectile.h"
#include "game/player/GunCatalogue.h"
#include "game/player/ShootController.h"
#include "game/player/WeaponPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"

namespace shoottest {

using platform::Vec2;
using platform::Vec3;

// Records every hit that reaches its object.
class HitLog : public platform::Component, public game::HitReceiver {
public:
    std::vector<game::DamageInfo> hits;
    void HitCallback(const game::DamageInfo& d) override { hits.push_back(d); }
};

inline platform::EngineConfig RangeConfig(int width = 1080, int height = 1920) {
    platform::EngineConfig c;
    c.assetsDir = RIDGELINE_TEST_DATA "/weapons";
    c.screenWidth = width;
    c.screenHeight = height;
    return c;
}

class ShootRange : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr Vec2 kScreenCentre{540, 960};

    void SetUp() override {
        ASSERT_TRUE(engine.loadSceneNow("shoot")) << engine.lastError();
        gm = game::GameManager::instance;
        ASSERT_NE(gm, nullptr);
        gm->levelData = object("Level").getComponent<game::GameLevelData>();
        shooter = object("Player").getComponent<game::ShootController>();
        camera = object("Main Camera").getComponent<game::GameCamera>();
        ring = object("ReloadRing").getComponent<game::PlayerReloadBar>();
        target = &object("Target").addComponent<HitLog>();
        targets = &object("Targets").addComponent<HitLog>();
        AimFrom({2, 1.5f, -2}, {0, 0, 0});
    }

    platform::SceneObject& object(const char* name) {
        platform::SceneObject* o = engine.scene().findByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    game::WeaponPlayer& gun(const char* name) { return *object(name).getComponent<game::WeaponPlayer>(); }

    void AimFrom(Vec3 position, Vec3 eulerDegrees) {
        camera->transform().setPosition(position);
        camera->transform().setEulerAngles(eulerDegrees);
    }
    void SetState(game::GAME_STATE s) { gm->SetState(s); }

    // One frame with the finger down or up at `at`.
    void Frame(bool down, float dt = kFrame, Vec2 at = kScreenCentre) {
        engine.service<platform::Input>().setSample({down, at, down ? 1 : 0, true});
        engine.step(dt);
    }
    // Holds the finger for `frames` frames; returns the frames (1 = the first) that fired a shot.
    std::vector<int> Hold(int frames, const char* clip, float dt = kFrame) {
        std::vector<int> fired;
        for (int i = 1; i <= frames; ++i) {
            const int before = Plays(clip);
            Frame(true, dt);
            if (Plays(clip) > before) fired.push_back(i);
        }
        return fired;
    }
    int Plays(const char* clip) { return engine.service<platform::Audio>().playCount(clip); }

    std::vector<game::Projectile*> Bullets() {
        std::vector<game::Projectile*> out;
        for (platform::SceneObject* o : engine.scene().objects())
            if (auto* p = o->getComponent<game::Projectile>(); p && !o->destroyed()) out.push_back(p);
        return out;
    }
    std::vector<platform::SceneObject*> Named(const std::string& name) {
        std::vector<platform::SceneObject*> out;
        for (platform::SceneObject* o : engine.scene().objects())
            if (o->name() == name && !o->destroyed()) out.push_back(o);
        return out;
    }
    float RingFill() { return object("Fill").getComponent<platform::Image>()->fillAmount(); }

    platform::Engine engine{RangeConfig()};
    platform::CaptureLog log{engine.log()};
    game::GameManager* gm = nullptr;
    game::ShootController* shooter = nullptr;
    game::GameCamera* camera = nullptr;
    game::PlayerReloadBar* ring = nullptr;
    HitLog* target = nullptr;   // on the target's own object
    HitLog* targets = nullptr;  // on its parent
};

}  // namespace shoottest
