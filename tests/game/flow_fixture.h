// Shared by the flow tests: an engine in-process on the small flow fixture (tests/data/flow: a "main"
// scene with the controller, avatar, camera and HUD, two levels and a test enemy), with an
// in-memory store, a scripted pointer, the debug log and the trace file kept for reading.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/enemies/EnemyBase.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Json.h"

namespace flowtest {

// Records what the level data asks of an enemy; its death ends as every enemy kind's does.
class TestEnemy : public game::EnemyBase {
public:
    int inits = 0;
    int stays = 0;
    std::vector<platform::Transform*> targets;  // compared, never followed

    void Init() override { ++inits; }
    void TargetToPatrol(platform::Transform* pos) override { targets.push_back(pos); }
    void StayInCop() override { ++stays; }
    void Dead() override { LeaveLevel(); }

    static void describe(platform::Fields<TestEnemy>& f) { describeBase(f); }
};

std::filesystem::path fixtureAssets();

// The fixture scene's flow controller with everything it needs, as one object (id "gm"), for a
// level that holds a complete controller of its own.
platform::Json completeFlowController();

// A copy of the fixture assets in a fresh temporary folder, for tests that change a file.
class AssetsCopy {
public:
    AssetsCopy();
    ~AssetsCopy();
    AssetsCopy(const AssetsCopy&) = delete;
    AssetsCopy& operator=(const AssetsCopy&) = delete;
    const std::filesystem::path& dir() const { return dir_; }
    void write(const std::string& resource, const std::string& text) const;
    void remove(const std::string& resource) const;

private:
    std::filesystem::path dir_;
};

class FlowGame {
public:
    // `before` runs after the store and the pointer are set up and before the scene loads
    // (to store "CurrentLevel" and such).
    explicit FlowGame(const std::function<void(platform::Engine&)>& before = {},
                      const std::filesystem::path& assets = fixtureAssets());
    ~FlowGame();
    FlowGame(const FlowGame&) = delete;
    FlowGame& operator=(const FlowGame&) = delete;

    platform::Engine engine;
    bool loaded = false;
    std::vector<std::string> logLines;  // the lines about level files (others' lines are left out)

    game::GameManager& gm() const;
    game::GameLevelData& level() const;
    // The live enemies, in list order.
    std::vector<TestEnemy*> enemies() const;
    // As a shot or a blast ends it: through the enemy's own Dead().
    static void kill(TestEnemy& enemy) { enemy.Dead(); }
    void killAll() const;

    // The scripted pointer: actions at the current time are seen by the next frame.
    void press(platform::Vec2 at);
    void release();
    void step(int frames = 1);
    void runFor(double seconds);
    double now() const { return engine.time().now; }

    // The trace events written so far, optionally only those of one type.
    std::vector<platform::Json> events(const std::string& type = "") const;

    platform::SceneObject* find(const std::string& path) { return engine.scene().findByPath(path); }

private:
    std::filesystem::path traceFile_;
    platform::ScriptedInput* pointer_ = nullptr;
};

}  // namespace flowtest
