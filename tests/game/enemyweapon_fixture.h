// A small world for the health and enemy-weapon tests: an engine whose assets are the game's own
// templates (and no levels, so the flow controller starts empty), the flow controller with a
// camera rig, the sound holder, and a player stand-in tagged "Player".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/flow/GameManager.h"
#include "game/ui/AudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace damagetest {

// A folder whose "templates" is the game's; levels are left out on purpose. One per test
// process, made afresh (a folder left by an earlier process with the same id may link to another
// checkout, or to nothing) and removed when the process ends.
struct TemplatesOnlyAssets {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("ridgeline-damage-assets-" + std::to_string(::getpid()));
    TemplatesOnlyAssets() {
        std::filesystem::remove_all(dir);  // a link inside is removed, not followed
        std::filesystem::create_directories(dir);
        std::filesystem::create_directory_symlink(std::filesystem::path(RIDGELINE_SOURCE_ASSETS) / "templates",
                                                  dir / "templates");
        // The templates show models.
        std::filesystem::create_directory_symlink(std::filesystem::path(RIDGELINE_SOURCE_ASSETS) / "models",
                                                  dir / "models");
    }
    ~TemplatesOnlyAssets() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

inline std::filesystem::path templatesOnlyAssets() {
    static const TemplatesOnlyAssets assets;
    return assets.dir;
}

inline platform::EngineConfig fixtureConfig() {
    platform::EngineConfig c;
    c.assetsDir = templatesOnlyAssets();
    return c;
}

class World : public ::testing::Test {
protected:
    World() : engine(fixtureConfig()) {}

    void SetUp() override {
        platform::SceneObject& rig = engine.scene().createObject("CamRoot");
        rig.transform().setPosition({0, 0, -5});
        platform::SceneObject& hub = engine.scene().createObject("GameManager");
        {
            platform::CaptureLog quiet(engine.log());  // it says there is no level to load
            gm = &hub.addComponent<game::GameManager>();
        }
        ASSERT_EQ(game::GameManager::instance, gm);
        gm->camRoot = &rig.transform();
        gm->playerHPMax = gm->currentPlayerHP = 100;

        platform::SceneObject& sounds = engine.scene().createObject("AudioManager");
        platform::AudioSource& bomb = sounds.addComponent<platform::AudioSource>();
        bomb.clip.name = "explosion";
        sounds.addComponent<game::AudioManager>().bombAudio = &bomb;
    }

    // The avatar's stand-in: a solid box on the ground with the player's tag.
    platform::SceneObject& makePlayer(platform::Vec3 at) {
        platform::SceneObject& p = engine.scene().createObject("Player");
        p.setTag("Player");
        p.transform().setPosition(at);
        platform::BoxCollider& box = p.addComponent<platform::BoxCollider>();
        box.setCenter({0, 0.95f, 0});
        box.setSize({0.8f, 1.9f, 0.8f});
        return p;
    }

    std::shared_ptr<const platform::Template> load(const char* resource) {
        auto t = engine.loadTemplate(resource);
        EXPECT_TRUE(t) << resource;
        return t;
    }

    int bombPlays() { return engine.service<platform::Audio>().playCount("explosion"); }

    platform::Engine engine;
    game::GameManager* gm = nullptr;
};

}  // namespace damagetest
