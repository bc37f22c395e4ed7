// A small world for the avatar and camera tests: a flat walkable floor, the flow controller, the
// avatar with its agent and bars, the camera rig with its reference transforms, a supply panel,
// and one generated level whose path nodes (and their tags) each test chooses. Files go into a
// temporary assets folder, so the real loading path (level by number, checks, templates) runs.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <initializer_list>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "game/camera/CameraBehaviour.h"
#include "game/camera/GameCamera.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/ui/GameMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/nav/NavAgent.h"
#include "game/player/AnimatorController.h"
#include "platform/render/Animator.h"
#include "platform/store/MemoryStore.h"
#include "platform/trace/TraceWriter.h"

namespace avatartest {

using nlohmann::json;
using platform::Vec3;

// Writes a level, an enemy template and a scene as JSON into a temporary folder, then starts an
// engine on that folder and loads the scene. A LevelPlan decides what levelJson puts into the
// level and whether addGuns extends the scene; AvatarWorld does the writing, loading and clean-up.
// Its accessors reach the game objects through GameManager::instance, so a test asserts ok()
// before using them. After that a test changes state directly and advances time with
// engine().step(), runFor() or runUntil().
struct PathNode {
    Vec3 position;
    std::string tag;  // "", "TurnLeft" or "TurnRight"
};

struct LevelPlan {
    std::vector<std::vector<PathNode>> paths{{{{0, 0, 8}, ""}}};  // one path per segment
    int wavesPerSegment = 1;
    bool car = false;
    bool guns = false;  // a three-gun catalogue in the avatar's right hand
    // Read only when car is set; on a run level it changes nothing.
    bool jeepGun = false;  // the jeep's JeepCar has its mount, muzzle and shot sound
};

// Component order is x, y, z, the same order as the positions written by hand in the scene text.
inline json vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }

// Text built in steps (GCC 12 warns falsely on "literal" + std::string).
inline std::string cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out.append(p);
    return out;
}

// The level template: GameLevelData on the root, path nodes, waves of one placeholder enemy each.
inline json levelJson(const LevelPlan& plan) {
    json children = json::array();
    json segments = json::array();
    json paths = json::array();
    // One pass fills both lists, so entry s of playerPathList belongs to entry s of
    // levelSegmentList. A plan with two paths gives two segments, each with wavesPerSegment waves.
    for (std::size_t s = 0; s < plan.paths.size(); ++s) {
        json nodes = json::array();
        for (std::size_t i = 0; i < plan.paths[s].size(); ++i) {
            // Ids carry segment and index, so they stay unique across the level: the second node
            // of the first path is n0_1, and the path refers to it as #n0_1.
            const std::string id = cat({"n", std::to_string(s), "_", std::to_string(i)});
            json node = {{"id", id}, {"name", id}, {"position", vec(plan.paths[s][i].position)}};
            // A plain node gets no tag key at all, rather than an empty one.
            if (!plan.paths[s][i].tag.empty()) node["tag"] = plan.paths[s][i].tag;
            // The node objects are flat children of the level root; the order of the walk is kept
            // only by the references pushed into nodes.
            children.push_back(node);
            nodes.push_back(cat({"#", id}));
        }
        paths.push_back({{"path", nodes}});
        json waves = json::array();
        for (int w = 0; w < plan.wavesPerSegment; ++w) {
            // The wave id is also the prefix of its helpers: w0_1 has the spawn place w0_1gen and
            // the patrol point w0_1pt. The references further down are built from the same prefix,
            // so the suffixes must change together.
            const std::string id = cat({"w", std::to_string(s), "_", std::to_string(w)});
            // The spawn places of all waves coincide at (20, 0, 20), which lies on the 80 by 80
            // floor, as that reaches 40 units each way.
            children.push_back({{"id", cat({id, "gen"})}, {"position", json::array({20, 0, 20})}});
            children.push_back({{"id", cat({id, "pt"})},
                                {"position", json::array({22, 0, 20})},
                                {"components", json::array({{{"type", "EnemyPoint"}}})}});
            // One entry in enemyModelList makes one enemy per wave, so a segment's enemy count
            // equals wavesPerSegment. The walk test relies on this when it expects 2 after closing
            // the panel.
            children.push_back(
                {{"id", id},
                 {"components",
                  json::array({{{"type", "EnemyWave"},
                                {"enemyGenPoint", json::array({cat({"#", id, "gen"})})},
                                {"enemyPatrolPoint", json::array({cat({"#", id, "pt"})})},
                                {"enemyModelList",
                                 json::array({{{"enemyTemplate", "templates/Dummy"}, {"enemyType", "Soldier"}}})},
                                {"delayGenerate", 0.5}}})}});
            waves.push_back(cat({"#", id}));
        }
        segments.push_back({{"enemyWaves", waves}});
    }
    json data = {{"type", "GameLevelData"},
                 {"currentLevelType", plan.car ? "PLAYER_CAR" : "PLAYER_RUN"},
                 {"playerHP", 100},
                 {"reward", 10},
                 {"levelSegmentList", segments},
                 {"playerPathList", paths}};
    if (plan.car) {
        // The muzzle reference is set for both kinds of jeep; the branch below decides only where
        // the muzzle hangs and whether the mount, damage and sound are added.
        json gun = {{"type", "JeepCar"}, {"firePos", "#jeepFire"}};
        json fire = {{"id", "jeepFire"}, {"name", "JeepFire"}, {"position", json::array({0, 1.4, 1.5})}};
        json parts = json::array();
        if (plan.jeepGun) {
            // The one mount object serves both as the avatar's place and as the gun. The muzzle
            // becomes its child, so it moves along when the mount turns.
            gun.update({{"playerPos", "#jeepMount"}, {"gun", "#jeepMount"}, {"damage", 25}, {"shotSound", "gun_jeep"}});
            parts.push_back({{"id", "jeepMount"}, {"name", "JeepMount"}, {"position", json::array({0, 1, 0})},
                             {"children", json::array({fire})}});
        } else {
            // Without a mount the muzzle sits directly under the jeep. Its height 2.4 is the
            // mount's 1 plus the muzzle's 1.4 above it, so both variants have the muzzle at the
            // same place.
            fire["position"] = json::array({0, 2.4, 1.5});
            parts.push_back(fire);
        }
        children.push_back({{"id", "jeep"}, {"name", "Jeep"}, {"position", json::array({0, 0, 1})},
                            {"components", json::array({gun})}, {"children", parts}});
        // Run levels leave the playerCar key out, as they have no jeep object to refer to.
        data["playerCar"] = "#jeep";
    }
    return {{"object", {{"name", "Level"}, {"components", json::array({data})}, {"children", children}}}};
}

// Reference transforms of the rig, as offsets from the avatar (ready and jeep ones are places).
inline const Vec3 kTps{0.3f, 1.9f, -4.5f};
inline const Vec3 kWin{0.7f, 2.0f, -3.0f};
inline const Vec3 kDie{-0.4f, 2.5f, -2.5f};
inline const Vec3 kReady{0, 1.8f, -6};
inline const Vec3 kJeepStart{0, 3, -3};

// References are written as #id, or as #id/Component where a certain component is named. The
// reference transforms have no positions in the text; they are filled in below from the constants
// the tests compare against, so the numbers exist once.
inline json sceneJson() {
    const char* text = R"({"objects": [
      {"id": "gm", "name": "GameManager", "components": [{"type": "GameManager", "totalLevel": 1,
        "player": "#player", "camScript": "#cam", "cameraBehavior": "#cam", "uiManager": "#ui",
        "supplyManager": "#supply", "camRoot": "#camRoot"}]},
      {"id": "floor", "name": "Floor", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [80, 1, 80]}, {"type": "NavGround"}]},
      {"id": "ui", "name": "UI", "components": [{"type": "UIManager", "gameMenu": "#menu", "gameWin": "#gameWin/GameWin",
                                                 "gameLose": "#gameLose/GameLose", "startMenu": "#startMenu",
                                                 "shopMenu": "#shopMenu"}]},
      {"id": "gameWin", "name": "GameWin", "active": false, "components": [{"type": "GameWin"}]},
      {"id": "gameLose", "name": "GameLose", "active": false, "components": [{"type": "GameLose"}]},
      {"id": "startMenu", "name": "StartMenu", "active": false},
      {"id": "shopMenu", "name": "ShopMenu", "active": false},
      {"id": "menu", "name": "GameMenu", "components": [{"type": "GameMenu", "supplyPanel": "#supplyPanel", "catalogue": "#player",
                                                          "weaponSlotList": []}]},
      {"id": "supplyPanel", "name": "SupplyPanel", "active": false},
      {"id": "supply", "name": "Supply", "components": [{"type": "SupplyManager"}]},
      {"id": "player", "name": "Player", "tag": "Player",
       "components": [
         {"type": "Animator"},
         {"type": "AnimatorController", "animator": "#player"},
         {"type": "NavAgent", "speed": 4, "stoppingDistance": 0.5},
         {"type": "BoxCollider", "center": [0, 0.95, 0], "size": [1, 1.9, 1]},
         {"type": "ShootController", "rightHand": "#hand", "catalogue": "#player"},
         {"type": "GunCatalogue", "guns": []},
         {"type": "Player", "shootController": "#player", "animatorController": "#player", "nav": "#player",
          "playerCollider": "#player", "currentWeaponID": 2, "shieldBar": "#shieldBar",
          "shootAnim": "shoot", "idleAnim": "idle", "runAnim": "run", "winAnim": "win",
          "dieAnim": "die", "coverAnim": "cover", "standCarAnim": "standCar"}],
       "children": [
         {"id": "hand", "name": "RightHand"},
         {"id": "shieldBar", "name": "ShieldBar", "position": [0, 2.2, 0], "active": false,
          "components": [{"type": "PlayerHealthBar", "greenBar": "#green", "redBar": "#red", "hatIcon": "#hat"}],
          "children": [
            {"id": "green", "name": "Green", "active": false, "components": [{"type": "Image"}]},
            {"id": "red", "name": "Red", "active": false, "components": [{"type": "Image"}]},
            {"id": "hat", "name": "Hat", "active": false, "components": [{"type": "Image"}]}]}]},
      {"id": "camRoot", "name": "CamRoot", "children": [
        {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -10],
         "components": [{"type": "GameCamera", "cameraBehaviour": "#cam", "player": "#player"},
                        {"type": "CameraBehaviour", "gameCamera": "#cam", "readyCameraTrans": "#ready",
                         "tpsCameraTrans": "#tps", "winCameraTrans": "#win", "dieCameraTrans": "#die",
                         "jeepShootCameraTrans": "#jeepStart"}]}]},
      {"id": "camPoints", "name": "CameraPoints", "children": [
        {"id": "ready", "name": "Ready", "rotation": [20, 30, 0]},
        {"id": "tps", "name": "Tps"}, {"id": "win", "name": "Win"}, {"id": "die", "name": "Die"},
        {"id": "jeepStart", "name": "JeepStart"}]}
    ]})";
    json scene = json::parse(text);
    // back() takes the last object of the scene, which has to stay camPoints. The indices below
    // follow the order of its children: ready, tps, win, die, jeepStart. Adding an object after it
    // or reordering the children would place the wrong transforms.
    json& points = scene["objects"].back()["children"];
    points[0]["position"] = vec(kReady);
    points[1]["position"] = vec(kTps);
    points[2]["position"] = vec(kWin);
    points[3]["position"] = vec(kDie);
    points[4]["position"] = vec(kJeepStart);
    return scene;
}

// Three catalogue guns under a right hand of the avatar, in its catalogue.
inline void addGuns(json& scene) {
    for (json& object : scene["objects"]) {
        if (object["id"] != "player") continue;
        // The hand must stay the first child of the avatar, since it is found by position and not
        // by id.
        json& hand = object["children"][0];
        json catalogue = json::array();
        // The weaponID equals the position in the catalogue, so guns[2] is the gun with id 2.
        for (int id = 0; id < 3; ++id) {
            const std::string gun = cat({"gun", std::to_string(id)});
            // The hand has no children key at first; push_back on the null value that operator[]
            // creates turns it into an array.
            hand["children"].push_back(
                {{"id", gun}, {"name", gun}, {"components", json::array({{{"type", "WeaponPlayer"}, {"weaponID", id}}})}});
            catalogue.push_back(cat({"#", gun, "/WeaponPlayer"}));
        }
        for (json& component : object["components"]) {
            // Replaces the empty list of the scene text. The other components of the avatar are
            // left as they are.
            if (component["type"] == "GunCatalogue") component["guns"] = catalogue;
        }
    }
}

// Owns one engine and the folder it reads from. GameManager::instance is shared by the whole
// process, so the accessors are not tied to a particular world; keep only one alive at a time, as
// the looping tests do by declaring it inside the loop body.
class AvatarWorld {
public:
    explicit AvatarWorld(const LevelPlan& plan = {}, bool trace = false) {
        // The process id separates test programs running side by side, and the counter separates
        // worlds within one program. Process 41 would use ridgeline-avatar-41-0 first and
        // ridgeline-avatar-41-1 next.
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               cat({"ridgeline-avatar-", std::to_string(::getpid()), "-", std::to_string(counter++)});
        std::filesystem::create_directories(dir_ / "levels");
        std::filesystem::create_directories(dir_ / "templates");
        std::filesystem::create_directories(dir_ / "scenes");
        write("levels/Level1.json", levelJson(plan));
        // An enemy the level checker accepts: its health hands its death to it and a shot can reach it.
        write("templates/Dummy.json",
              {{"object",
                {{"id", "d"},
                 {"name", "Dummy"},
                 {"components", json::array({{{"type", "TestEnemy"}, {"enemyHealth", "#d/EnemyHealth"}},
                                             {{"type", "EnemyHealth"}, {"enemyController", "#d/TestEnemy"}},
                                             {{"type", "SphereCollider"}}})}}}});
        json scene = sceneJson();
        // Has to happen before the scene is written, since the engine sees only the file.
        if (plan.guns) addGuns(scene);
        write("scenes/fixture.json", scene);
        platform::EngineConfig config;
        config.assetsDir = dir_;
        engine_ = std::make_unique<platform::Engine>(config);
        // Set before the scene loads, so that loading already meets a store belonging to this
        // world alone.
        engine_->setStore(std::make_shared<platform::MemoryStore>());
        if (trace) {
            std::string problem;
            // Opened ahead of the load so that the load can be traced too. The checks here are
            // EXPECT, because the ASSERT macros return from the function and cannot be used in a
            // constructor; ok() carries the result on to the test.
            EXPECT_TRUE(engine_->service<platform::TraceWriter>().open(dir_ / "trace.jsonl", problem)) << problem;
        }
        loaded_ = engine_->loadSceneNow("fixture");
        EXPECT_TRUE(loaded_) << engine_->lastError();
        EXPECT_TRUE(game::GameManager::instance && game::GameManager::instance->loadFailure.empty())
            << (game::GameManager::instance ? game::GameManager::instance->loadFailure : "no flow controller");
    }
    ~AvatarWorld() {
        // The engine goes first, while its assets folder still exists; the folder is removed only
        // when nothing of the engine is left to use it.
        engine_.reset();
        // With the error code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    AvatarWorld(const AvatarWorld&) = delete;
    AvatarWorld& operator=(const AvatarWorld&) = delete;

    // Covers the scene load, the flow controller and the level. A level that was refused leaves
    // the other two in place but no levelData, which level() would dereference.
    bool ok() const { return loaded_ && game::GameManager::instance && game::GameManager::instance->levelData; }
    platform::Engine& engine() { return *engine_; }
    game::GameManager& gm() { return *game::GameManager::instance; }
    game::Player& player() { return *gm().player; }
    game::GameCamera& cam() { return *gm().camScript; }
    game::CameraBehaviour& modes() { return *gm().cameraBehavior; }
    game::GameLevelData& level() { return *gm().levelData; }
    platform::SceneObject& find(const std::string& name) {
        platform::SceneObject* o = engine_->scene().findByName(name);
        EXPECT_TRUE(o) << name;
        return *o;
    }
    // Returned by value, so a test can keep the start position and compare it after later frames.
    Vec3 avatar() { return player().transform().position(); }
    Vec3 camera() { return cam().transform().position(); }

    // Steps frames until `done` holds; false when `seconds` of simulated time ran out first.
    bool runUntil(const std::function<bool()>& done, double seconds = 20) {
        // The limit counts simulated time, so a slow machine does not cause a timeout.
        const double end = engine_->time().now + seconds;
        // The condition is tested before the first step, so one that already holds costs no frame,
        // and before the time check, so one met by the very last step still counts.
        while (!done()) {
            if (engine_->time().now >= end) return false;
            engine_->step();
        }
        return true;
    }

    // The trace lines written so far.
    std::vector<json> trace() {
        std::vector<json> lines;
        // Without a trace file the stream fails to open and the result is empty. A line that is
        // not complete JSON makes the parse throw.
        std::ifstream in(dir_ / "trace.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(json::parse(line));
        return lines;
    }

private:
    void write(const std::string& file, const json& content) {
        // The stream is a temporary, closed at the end of the statement, so the content is written
        // out before the engine reads it. The subfolder must already exist.
        std::ofstream(dir_ / file) << content.dump(2);
    }

    std::filesystem::path dir_;
    std::unique_ptr<platform::Engine> engine_;
    bool loaded_ = false;
};

}  // namespace avatartest
