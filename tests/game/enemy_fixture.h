// A small battlefield for soldier tests: a walkable floor, the player, a flow controller, a level
// with one segment of waves and their patrol points, and soldiers built in code so each test
// sets exactly the times it needs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyReloadBar.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/flow/EnemyPoint.h"
#include "game/flow/EnemyWave.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGround.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"

namespace enemytest {

using game::EnemyBase;
using game::EnemyController;
using game::GAME_STATE;
using platform::Vec3;
using State = EnemyBase::ENEMY_STATE;
using Type = EnemyBase::ENEMY_TYPE;

// Timings that add up exactly in binary floating point, stepped in quarter seconds.
struct Times {
    float stand = 1.0f;
    float reload = 2.0f;
    float shooting = 0.5f;
};

struct Soldier {
    EnemyController* controller = nullptr;
    platform::Animator* animator = nullptr;
    platform::SceneObject* ring = nullptr;
    game::EnemyReloadBar* ringBar = nullptr;
    platform::Image* ringFill = nullptr;
    game::EnemyWeapon* weapon = nullptr;
    platform::NavAgent* nav = nullptr;
    platform::CapsuleCollider* body = nullptr;

    platform::Transform& transform() const { return controller->transform(); }
    std::string anim() const { return animator->state(); }
    State state() const { return controller->currentState; }
};

class Battlefield : public ::testing::Test {
protected:
    static constexpr float kStep = 0.25f;
    // A bullet that stays where it was fired.
    static constexpr const char* kTestBullet = "templates/TestBullet";

    explicit Battlefield(std::uint64_t seed = 0) : engine(config(seed)) {
        platform::SceneObject& ground = engine.scene().createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<platform::BoxCollider>().setSize({60, 1, 60});
        ground.addComponent<platform::NavGround>();

        platform::SceneObject& hub = engine.scene().createObject("GameManager");
        gm = &hub.addComponent<game::GameManager>();

        platform::SceneObject& avatar = engine.scene().createObject("Player");
        avatar.setTag("Player");
        avatar.transform().setPosition({0, 0, -12});
        player = &avatar.addComponent<game::Player>();
        gm->player = player;

        platform::SceneObject& levelRoot = engine.scene().createObject("Level");
        level = &levelRoot.addComponent<game::GameLevelData>();
        gm->levelData = level;
        gm->SetState(GAME_STATE::COVER);
    }

    static platform::EngineConfig config(std::uint64_t seed) {
        platform::EngineConfig c;
        c.assetsDir = RIDGELINE_TEST_DATA "/enemy";  // no levels here: the flow controller loads none
        c.seed = seed;
        return c;
    }

    // Adds a wave to the level's only segment; returns it.
    game::EnemyWave& addWave() {
        if (level->levelSegmentList.empty()) level->levelSegmentList.emplace_back();
        platform::SceneObject& o = engine.scene().createObject("Wave", &level->transform());
        game::EnemyWave& w = o.addComponent<game::EnemyWave>();
        level->levelSegmentList.front().enemyWaves.emplace_back(&w);
        return w;
    }

    // A patrol point of `wave` at `at`.
    platform::Transform& addPoint(game::EnemyWave& wave, Vec3 at) {
        platform::SceneObject& o = engine.scene().createObject("Point", &wave.transform());
        o.transform().setPosition(at);
        o.addComponent<game::EnemyPoint>();
        wave.enemyPatrolPoint.emplace_back(&o.transform());
        return o.transform();
    }

    static bool taken(const platform::Transform& point) {
        return point.object().getComponent<game::EnemyPoint>()->isTargeted;
    }

    // A soldier at `at`, listed as live in the level, not started.
    Soldier addSoldier(Vec3 at, Type type = Type::Soldier, int numberStandMax = 1, Times t = {}) {
        Soldier s;
        platform::SceneObject& root = engine.scene().createObject("Soldier");
        root.transform().setPosition(at);
        s.body = &root.addComponent<platform::CapsuleCollider>();
        s.body->setRadius(0.3f);
        s.body->setHeight(1.8f);
        s.body->setCenter({0, 0.9f, 0});
        s.nav = &root.addComponent<platform::NavAgent>();
        s.nav->stoppingDistance = 0.1f;
        s.nav->speed = 4;
        s.nav->setEnabled(false);
        s.animator = &root.addComponent<platform::Animator>();
        game::EnemyAnimator& holder = root.addComponent<game::EnemyAnimator>();
        holder.animator = s.animator;
        s.weapon = &root.addComponent<game::EnemyWeapon>();
        s.weapon->timeReload = t.reload;
        s.weapon->shootTimeLenght = t.shooting;
        s.weapon->bulletTemplate = {engine.loadTemplate(kTestBullet), kTestBullet};
        s.weapon->totalBulletsInRay = 1;  // one bullet a burst: the bullets count the bursts

        platform::SceneObject& ring = engine.scene().createObject("ReloadRing", &root.transform());
        ring.transform().setLocalPosition({0, 2.1f, 0});
        s.ringBar = &ring.addComponent<game::EnemyReloadBar>();
        s.ringFill = &ring.addComponent<platform::Image>();
        s.ringBar->redCir = s.ringFill;
        ring.setActive(false);
        s.ring = &ring;

        s.controller = &root.addComponent<EnemyController>();
        s.controller->currentType = type;
        s.controller->numberStandMax = numberStandMax;
        s.controller->timeStandMax = t.stand;
        s.controller->nav = s.nav;
        s.controller->enemyAnimator = &holder;
        s.controller->enemyWeapon = s.weapon;
        s.controller->reloadBar = &ring;
        s.controller->hitColliders.emplace_back(s.body);
        level->enemyControlList.emplace_back(s.controller);
        return s;
    }

    // A soldier made from one of the game's own templates ("templates/enemies/Soldier"), listed
    // as live in the level, not started.
    Soldier fromTemplate(const std::string& resource, Vec3 at) {
        std::string error;
        const auto t = gameAssets.loadTemplate(resource, &error);
        EXPECT_TRUE(t) << error;
        Soldier s;
        if (!t) return s;
        platform::SceneObject* root = engine.instantiate(*t, at, platform::identityRotation());
        s.controller = root->getComponent<EnemyController>();
        if (!s.controller) return s;
        s.nav = s.controller->nav.get();
        s.animator = s.controller->enemyAnimator ? s.controller->enemyAnimator->animator.get() : nullptr;
        s.ring = s.controller->reloadBar.get();
        s.ringBar = s.ring ? s.ring->getComponent<game::EnemyReloadBar>() : nullptr;
        s.ringFill = s.ringBar ? s.ringBar->redCir.get() : nullptr;
        s.weapon = s.controller->enemyWeapon.get();
        level->enemyControlList.emplace_back(s.controller);
        return s;
    }

    // Starts a soldier as the level data does: Init, then the point, marked taken.
    static void start(const Soldier& s, platform::Transform* point) {
        s.controller->Init();
        s.controller->TargetToPatrol(point);
        if (point) point->object().getComponent<game::EnemyPoint>()->isTargeted = true;
    }

    // Takes a soldier out of play (between the cases of one test).
    void remove(const Soldier& s) {
        std::erase(level->enemyControlList, platform::Ref<EnemyBase>(s.controller));
        engine.destroy(s.controller->object());
        for (platform::SceneObject* o : engine.scene().objects())
            if (o->getComponent<game::ProjectileEnemy>()) engine.destroy(*o);
        engine.step(kStep);
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(kStep);
    }
    static int frames(float seconds) { return static_cast<int>(seconds / kStep + 0.5f); }

    // Bullets in the scene: with the test bullet, the bursts fired since the last remove().
    int shots(const Soldier& = {}) {
        int n = 0;
        for (const platform::SceneObject* o : engine.scene().objects())
            if (o->getComponent<game::ProjectileEnemy>()) ++n;
        return n;
    }
    static Vec3 aim(const Soldier& s) { return s.weapon->CurrentTarget(); }

    Vec3 playerPosition() const { return player->transform().position(); }

    platform::Engine engine;
    platform::Loader gameAssets{RIDGELINE_SOURCE_ASSETS};
    game::GameManager* gm = nullptr;
    game::Player* player = nullptr;
    game::GameLevelData* level = nullptr;
};

}  // namespace enemytest
