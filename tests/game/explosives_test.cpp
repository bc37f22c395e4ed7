// Explosive objects, kill zones and gun cars on a fixture level: how many hits a barrel takes,
// its flash, the blast's reach and what it spares, the counts and the next wave after blast
// kills, the kill zone's contact and blast (which goes off as a barrel's does, then shows its spent
// look), a gun car that fires on after the win, and the blasts the bot finds worth setting off.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "game/bot/TargetFinder.h"
#include "game/enemies/BulletHole.h"
#include "game/enemies/CarHealth.h"
#include "game/enemies/CarWithGun.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/Explorer.h"
#include "game/enemies/HitReceiver.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/flow/SaveKeys.h"
#include "game/ui/AudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/store/SettingsStore.h"

namespace {

using flowtest::AssetsCopy;
using flowtest::FlowGame;
using game::GAME_STATE;
using platform::Vec3;

// A trooper whose controller and health point at each other through the id "e". Layer 9 is the one
// that the destroy masks of barrels and zones name, and the collider's radius of 0.3 is part of
// every distance worked out below. Play searches this text for the quoted name, so a change of
// name must be made there too.
constexpr const char* kTaggedEnemy = R"({"object": {"id": "e", "name": "Trooper", "tag": "Enemy", "layer": 9,
  "components": [{"type": "TestEnemy", "enemyHealth": "#e/EnemyHealth"},
                 {"type": "EnemyHealth", "totalHealth": 100, "enemyController": "#e/TestEnemy"},
                 {"type": "SphereCollider", "radius": 0.3}]}})";

// The controller sits on the root, but the collider and the health are on the child Body, so tests
// shoot at and kill "TestCar/Body". The wreck starts hidden and is shown at death. One firing
// cycle is 1 s of reload and 0.5 s of shooting with two bullets 0.1 s apart, the numbers behind
// the bullet count after the win.
constexpr const char* kCar = R"({"object": {"id": "car", "name": "TestCar", "tag": "Enemy", "layer": 9,
  "components": [{"type": "CarWithGun", "enemyWeapon": "#gun/EnemyWeapon", "carFx": "templates/CarBoom"}],
  "children": [
    {"id": "body", "name": "Body", "tag": "Enemy", "layer": 9, "position": [0, 0.75, 0],
     "components": [{"type": "BoxCollider", "size": [2, 1.5, 4]},
                    {"type": "CarHealth", "totalHealth": 300, "fxDead": "#wreck", "carMesh": "#mesh",
                     "boxCollider": "#body", "carController": "#car/CarWithGun"}],
     "children": [{"id": "wreck", "name": "Wreck", "active": false}, {"id": "mesh", "name": "Mesh"}]},
    {"id": "gun", "name": "Gun", "position": [0, 1, 2],
     "components": [{"type": "EnemyWeapon", "timeReload": 1, "shootTimeLenght": 0.5,
                     "bulletTemplate": "templates/TestBullet", "totalBulletsInRay": 2, "bulletFireRate": 0.1}]}]}})";

// At a speed of 0.5 a bullet covers about 1.5 m in 3 s, far less than the way from the car to the
// player, so the bullets of a burst are still there to be counted.
constexpr const char* kBullet = R"({"object": {"name": "TestBullet", "layer": 2,
  "components": [{"type": "ProjectileEnemy", "speed": 0.5, "damage": 1},
                 {"type": "SphereCollider", "radius": 0.1, "isTrigger": true}]}})";

using platform::Json;

Json Place(Vec3 p) { return Json::array({p.x, p.y, p.z}); }

// One enemy of a wave to be built. The strings are held as bare pointers, so they must outlive the
// building of the level; the tests pass literals.
struct Enemy {
    const char* resource;
    const char* type;
    Vec3 at;
};

// The same maxHP goes to each enemy, cars included, yet a car keeps the 300 of its own template:
// the hit test below expects 200 damage to leave it 100.
Json Model(const Enemy& e) {
    return {{"enemyTemplate", e.resource}, {"enemyType", e.type}, {"maxHP", 100}, {"moveSpeed", 2}};
}

// A wave whose enemies are created and stand at their points, `delay` seconds after the last.
Json Wave(const std::string& name, const std::vector<Enemy>& enemies, float delay) {
    // The first three lists run in parallel: entry i of each belongs to the same enemy. The points
    // list holds two objects per enemy, which the other lists refer to by id.
    Json models = Json::array(), gens = Json::array(), patrols = Json::array(), points = Json::array();
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        // The wave's name is part of the ids, so waves in one level do not clash: the second enemy
        // of "Wave0" gets the points "gWave01" and "pWave01", referred to as "#gWave01" and
        // "#pWave01".
        const std::string n = name + std::to_string(i);
        models.push_back(Model(enemies[i]));
        gens.push_back("#g" + n);
        patrols.push_back("#p" + n);
        // The place of creation and the patrol point share one position, so the distances a test
        // gives hold without waiting for an enemy to walk.
        points.push_back({{"id", "g" + n}, {"name", "Gen" + std::to_string(i)}, {"position", Place(enemies[i].at)}});
        points.push_back({{"id", "p" + n}, {"name", "Patrol" + std::to_string(i)}, {"position", Place(enemies[i].at)},
                          {"components", Json::array({{{"type", "EnemyPoint"}}})}});
    }
    return {{"id", name}, {"name", name},
            {"components", Json::array({{{"type", "EnemyWave"}, {"enemyGenPoint", gens}, {"enemyPatrolPoint", patrols},
                                         {"enemyModelList", models}, {"delayGenerate", delay}}})},
            {"children", points}};
}

// A level of three waves: an opener of one trooper far off (a level's first wave stands while the
// start menu shows, and may hold no gun car), then `first`, then one trooper a second later;
// `extra` objects (barrels, zones) stand beside them.
std::string ExplosivesLevel(const std::vector<Enemy>& first, const std::vector<Json>& extra) {
    // The order here sets the wave numbers: the opener is 0, the wave under test 1 and the last
    // one 2, which is why tests expect currentWave to be 2 once the wave under test is dead.
    Json children = Json::array({{{"id", "n"}, {"name", "Node"}, {"position", Place({0, 0, 1})}},
                                 Wave("Opener", {{"templates/Opener", "Soldier", {-12, 0, 24}}}, 0),
                                 Wave("Wave0", first, 0),
                                 Wave("Wave1", {{"templates/Trooper", "Soldier", {-10, 0, 20}}}, 1)});
    // The extra objects become children of the level's root, named "Level1", so tests find them
    // under paths such as "Level1/Barrel".
    for (const Json& e : extra) children.push_back(e);
    const Json level = {{"object",
                         {{"id", "level"}, {"name", "Level1"},
                          {"components", Json::array({{{"type", "GameLevelData"}, {"reward", 1}, {"playerHP", 100},
                                                       {"levelSegmentList", Json::array({{{"enemyWaves", {"#Opener", "#Wave0", "#Wave1"}}}})},
                                                       {"playerPathList", Json::array({{{"path", {"#n"}}}})}}})},
                          {"children", children}}}};
    return level.dump();
}

// A barrel 1.2 m high, so one placed at y = 0.6 stands on the ground. The renderer must stay the
// first component: the model barrel test swaps entry 0 for a ModelRenderer.
Json Barrel(const char* name, Vec3 at) {
    return {{"name", name}, {"position", Place(at)},
            {"components", Json::array({{{"type", "MeshRenderer"}, {"mesh", "Cylinder"}, {"material", {{"color", "#c83c28"}}}},
                                        {{"type", "BoxCollider"}, {"size", {0.8, 1.2, 0.8}}},
                                        {{"type", "Explorer"}, {"bombTemplate", "templates/Boom"}, {"destroyMask", {9}}}})}};
}

// The trigger is 2 m high, so a zone centred at y = 1 reaches from the ground to 2 m. Without an
// effect the bombTemplate key is left out altogether, so the component keeps its own default.
Json Zone(const char* name, Vec3 at, float size, const char* effect = nullptr) {
    Json zone = {{"type", "BulletHole"}, {"destroyMask", {9}}};
    if (effect) zone["bombTemplate"] = effect;
    return {{"name", name}, {"layer", 2}, {"position", Place(at)},
            {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {size, 2, size}}}, zone})}};
}

// A test calls Play before anything else, since the game, the list of enemies and the start of the
// events are set there. A test may call it again for a fresh game in the same assets folder.
class Explosives : public ::testing::Test {
protected:
    // Builds the level, starts it and gets the opener out of the way, so that on return the wave
    // under test stands in the scene and no shot has been fired at it.
    void Play(const std::vector<Enemy>& first, const std::vector<Json>& extra) {
        // The templates and the level have to be on disk before the game is made, because the game
        // has loaded its level by the time it is constructed.
        assets.write("templates/Trooper", kTaggedEnemy);
        std::string opener = kTaggedEnemy;
        // The 9 characters replaced are the seven letters of the name and its two quotes. The
        // different name lets the scan below leave the opener out.
        opener.replace(opener.find("\"Trooper\""), 9, "\"Opener\"");
        assets.write("templates/Opener", opener);
        assets.write("templates/TestCar", kCar);
        assets.write("templates/TestBullet", kBullet);
        assets.write("templates/CarBoom", R"({"object": {"name": "CarBoom"}})");
        assets.write("templates/Boom", R"({"object": {"name": "Boom", "components": [{"type": "AutoDestroy"}]}})");
        // The file's number must match the saved level number set in the next statement; the name
        // of the object inside it, "Level1", is a separate matter and only shapes the paths.
        assets.write("levels/Level3", ExplosivesLevel(first, extra));
        game = std::make_unique<FlowGame>([](platform::Engine& e) { e.store().set(game::SaveKeys::CurrentLevel, 3); },
                                          assets.dir());
        ASSERT_TRUE(game->gm().levelData) << (game->logLines.empty() ? "" : game->logLines[0]);
        // The two sources carry different clip names, so that Plays can tell the bang of a barrel
        // from that of a car.
        platform::SceneObject& sounds = game->engine.scene().createObject("Sounds");
        platform::AudioSource& bomb = sounds.addComponent<platform::AudioSource>();
        bomb.clip.name = "explosion";
        platform::AudioSource& carBomb = sounds.addComponent<platform::AudioSource>();
        carBomb.clip.name = "car_blast";
        auto& audio = sounds.addComponent<game::AudioManager>();
        audio.bombAudio = &bomb;
        audio.carBomb = &carBomb;
        game->gm().TapToPlay();
        game->step();
        game->kill(*game->enemies().at(0));  // the opener: the wave under test comes in the next frame
        // Taken after the opener's death and before the frame that creates the next wave, so
        // Events leaves out the opener's death but still sees the creation of the wave under test.
        mark_ = game->events().size();
        game->step();
        // Only root objects count, so the parts of a car are not listed. A car has no TestEnemy
        // and adds a null, which keeps the places in step with the order of creation. Entries are
        // added to what is already there, so a test that plays twice and reads by index has to
        // clear the list first.
        for (platform::SceneObject* o : game->engine.scene().objects())
            if (o->getComponent<game::EnemyBase>() && o->name() != "Opener" && !o->transform().parent())
                live.push_back(o->getComponent<flowtest::TestEnemy>());
        game->step();
    }

    // The events of `type` from the wave under test on.
    std::vector<Json> Events(const std::string& type) const {
        // The events are returned in the order they were traced, so a test can take the last one
        // as the newest.
        std::vector<Json> out;
        const auto all = game->events();
        for (std::size_t i = mark_; i < all.size(); ++i)
            if (all[i]["type"] == type) out.push_back(all[i]);
        return out;
    }

    // No bullet flies: the hit is handed straight to the object, so its effects can be checked
    // before the next frame. The point is where the shot is said to land and need not lie on the
    // object. The collider is taken from the target itself, so a car is shot at its Body.
    void Shoot(const char* objectPath, float damage, Vec3 at = {0, 1, 0}) {
        platform::SceneObject* target = game->find(objectPath);
        ASSERT_NE(target, nullptr) << objectPath;
        const game::DamageInfo info(at, {0, 0, 1}, damage, target->getComponent<platform::Collider>(), nullptr);
        game::SendHitCallback(*target, info);
    }
    // An object marked as destroyed can still be in the scene's list until the frame ends, so it
    // is passed over here.
    std::vector<platform::SceneObject*> Named(const std::string& name) const {
        std::vector<platform::SceneObject*> out;
        for (platform::SceneObject* o : game->engine.scene().objects())
            if (o->name() == name && !o->destroyed()) out.push_back(o);
        return out;
    }
    // Valid only for the places of troopers: a car's entry is null and must be asked through its
    // CarHealth instead.
    bool Dead(std::size_t i) const { return live[i]->enemyHealth->dead; }
    int Plays(const char* clip) const { return game->engine.service<platform::Audio>().playCount(clip); }

    AssetsCopy assets;
    std::unique_ptr<FlowGame> game;
    std::vector<flowtest::TestEnemy*> live;  // the wave under test as created (cars show as null)
    std::size_t mark_ = 0;
};

TEST_F(Explosives, FourHitsOfTwentyOrOneOfAHundredSetABarrelOff) {
    struct Case {
        const char* name;
        std::vector<float> hits;
        int explodesOn;  // 1-based hit, 0 for never
    };
    // The cases close in on a limit of 80 in total: 20 + 20 + 20 + 20 reaches it, 60 + 19 = 79
    // falls one short, and a single hit of exactly 80 is enough.
    const Case cases[] = {
        {"four of 20", {20, 20, 20, 20}, 4},
        {"one of 100", {100}, 1},
        {"three of 20 and one of 19", {20, 20, 20, 19}, 0},
        {"exactly 80 at once", {80}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play({{"templates/Trooper", "Soldier", {20, 0, 20}}}, {Barrel("Barrel", {0, 0.6f, 10})});
        game::Explorer* barrel = game->find("Level1/Barrel")->getComponent<game::Explorer>();
        for (std::size_t i = 0; i < c.hits.size(); ++i) {
            Shoot("Level1/Barrel", c.hits[i]);
            EXPECT_EQ(barrel->dead, c.explodesOn == static_cast<int>(i) + 1) << "after hit " << i + 1;
            // The barrel is removed at the end of the frame and no frame has run since the shot,
            // so reading it here is still valid. After the step below the pointer must not be
            // used.
            if (barrel->dead) break;
        }
        EXPECT_EQ(Events("explosion").size(), c.explodesOn ? 1u : 0u);
        EXPECT_EQ(Plays("explosion"), c.explodesOn ? 1 : 0);
        game->step();
        EXPECT_EQ(game->find("Level1/Barrel") == nullptr, c.explodesOn != 0) << "gone at the end of the frame";
    }
}

TEST_F(Explosives, TheBlastReachesSoldiersWithinFourMetresOfTheObjectNotOfTheHit) {
    // Trooper colliders are spheres of 0.3: centres 4.2 and 4.4 m away put them at 3.9 and 4.1 m.
    Play({{"templates/Trooper", "Soldier", {0, 0.6f, 14.2f}}, {"templates/Trooper", "Soldier", {4.4f, 0.6f, 10}},
          {"templates/Trooper", "Soldier", {20, 0, 20}}},
         {Barrel("Barrel", {0, 0.6f, 10})});
    // The point is set off from the barrel's centre so the two possible centres give different
    // results: from here the first trooper would be about 4.3 m away and would live, while from
    // the barrel's centre it is 3.9 m away and dies.
    const Vec3 hitAt{-0.4f, 1.0f, 9.6f};
    Shoot("Level1/Barrel", 100, hitAt);
    EXPECT_TRUE(Dead(0)) << "3.9 m";
    EXPECT_FALSE(Dead(1)) << "4.1 m";
    EXPECT_FALSE(Dead(2));
    const auto blast = Events("explosion");
    ASSERT_EQ(blast.size(), 1u);
    EXPECT_EQ(blast[0]["object"], "Level1/Barrel");
    // The list must hold the first trooper and nobody else, which also shows that the id in the
    // blast is the enemy's own trace id.
    EXPECT_EQ(blast[0]["victims"], Json::array({live[0]->TraceId()}));
    EXPECT_NEAR(blast[0]["at"][2].get<double>(), 10, 1e-4) << "centred on the object";
    const auto effects = Named("Boom");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->transform().position(), hitAt) << "the effect where the shot hit";
    const auto deaths = Events("enemy_dead");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0]["how"], "blast");
    game->runFor(2.1);
    EXPECT_TRUE(Named("Boom").empty()) << "the effect goes by itself after 2 s";
}

// Both troopers stand within 1.5 m of the barrel, so one blast kills the whole wave. The second
// death is the one that empties it, and the level must not be moved on twice.
TEST_F(Explosives, TwoBlastKillsLowerTheCountByTwoAndStartTheNextWaveOnce) {
    Play({{"templates/Trooper", "Soldier", {1, 0.6f, 10}}, {"templates/Trooper", "Soldier", {-1, 0.6f, 11}}},
         {Barrel("Barrel", {0, 0.6f, 10})});
    const int before = game->level().currentEnemyInSegment;
    Shoot("Level1/Barrel", 100);
    // No frame has run since the shot, so the count and the wave number have to change during the
    // hit itself.
    EXPECT_EQ(game->level().currentEnemyInSegment, before - 2);
    EXPECT_EQ(game->level().currentWave, 2) << "moved on from within the blast";
    // The last wave comes after a delay of 1 s, so 1.5 s is enough to see it created, and to see a
    // second creation if the level had moved on twice.
    game->runFor(1.5);
    const auto waves = Events("wave");
    int created = 0;
    // Each match adds 1 to the sum. The last wave has a single trooper, so the expected count is
    // 1.
    for (const auto& w : waves) created += w["wave"] == 2 && w["what"] == "created";
    EXPECT_EQ(created, 1);
}

TEST_F(Explosives, NothingHurtsThePlayerOrOtherBarrels) {
    // The second barrel is 1.5 m from the first, well inside the reach of 4 m, so it is spared by
    // what it is and not by its distance.
    Play({{"templates/Trooper", "Soldier", {20, 0, 20}}}, {Barrel("Barrel", {0, 0.6f, 2}), Barrel("Other", {1.5f, 0.6f, 2})});
    const float health = game->gm().currentPlayerHP;
    Shoot("Level1/Barrel", 100);
    game->step();
    EXPECT_EQ(game->gm().currentPlayerHP, health) << "the player 2 m away takes nothing";
    EXPECT_TRUE(Events("player_hit").empty());
    ASSERT_NE(game->find("Level1/Other"), nullptr);
    EXPECT_FALSE(game->find("Level1/Other")->getComponent<game::Explorer>()->dead);
}

TEST_F(Explosives, EveryHitFlashesBlackForATenthAndTheColourComesBackExactly) {
    // Two hits of 10 leave the barrel far from its limit of 80, so it is still there when its
    // colour is compared at the end.
    Play({{"templates/Trooper", "Soldier", {20, 0, 20}}}, {Barrel("Barrel", {0, 0.6f, 10})});
    auto* renderer = game->find("Level1/Barrel")->getComponent<platform::MeshRenderer>();
    const platform::Color before = renderer->drawColor();
    Shoot("Level1/Barrel", 10);
    EXPECT_EQ(renderer->drawColor(), (platform::Color{0, 0, 0, 1}));
    game->runFor(0.05);
    // The first flash would end at 0.10 s and this one ends at 0.15 s. The colour is read at 0.12
    // s, still black, and at 0.17 s, back again. Were black kept as the colour to return to, the
    // last check would fail.
    Shoot("Level1/Barrel", 10);  // a second flash while the first runs
    game->runFor(0.07);
    EXPECT_EQ(renderer->drawColor(), (platform::Color{0, 0, 0, 1})) << "black until the later flash ends";
    game->runFor(0.05);
    ASSERT_TRUE(renderer->material());
    EXPECT_EQ(renderer->drawColor(), before) << "#c83c28 is whole eighths already: it comes back exactly";
}

TEST_F(Explosives, AModelBarrelFlashesEveryMaterialBlackAndGetsItsTintsBack) {
    // The model is copied in before Play, because the level made there already refers to it.
    std::filesystem::create_directories(assets.dir() / "models");
    std::filesystem::copy_file(std::string(RIDGELINE_TEST_DATA) + "/models/Fixture.glb", assets.dir() / "models/Fixture.glb");
    Json barrel = Barrel("Barrel", {0, 0.6f, 10});
    // Entry 0 is the renderer, so the barrel is now drawn by a model while its collider and its
    // Explorer stay as they were.
    barrel["components"][0] = {{"type", "ModelRenderer"}, {"model", "models/Fixture"}};
    Play({{"templates/Trooper", "Soldier", {20, 0, 20}}}, {barrel});
    auto* model = game->find("Level1/Barrel")->getComponent<platform::ModelRenderer>();
    ASSERT_TRUE(model && model->asset());
    const std::vector<platform::Color> before = model->materialColors();
    ASSERT_GE(before.size(), 2u);
    // Only the first material gets a tint, so the test can tell a tinted material from one that
    // keeps its own colour; both have to come back after the flash.
    model->tints = {{model->asset()->materials[0].name, platform::Color{0.25f, 0.5f, 1, 1}}};
    model->showFlat(std::nullopt);
    const std::vector<platform::Color> tinted = model->materialColors();
    const std::vector<platform::Color> black(before.size(), platform::Color{0, 0, 0, 1});
    Shoot("Level1/Barrel", 10);
    EXPECT_EQ(model->materialColors(), black);
    game->runFor(0.05);
    Shoot("Level1/Barrel", 10);  // a second flash while the first runs
    game->runFor(0.07);
    EXPECT_EQ(model->materialColors(), black) << "black until the later flash ends";
    game->runFor(0.05);
    EXPECT_EQ(model->materialColors(), tinted);
    EXPECT_EQ(tinted[0], (platform::Color{0.25f, 0.5f, 1, 1}));
    EXPECT_EQ(tinted[1], before[1]);
}

// The pit at x = -8 is 2 m wide and has the second enemy of the list at its centre. The third
// stands 4 m from that centre, outside the trigger but, with its radius of 0.3 taken off, 3.7 m
// away and so within the blast's reach.
TEST_F(Explosives, AKillZoneKillsWhatTouchesItAndItsBlastSparesCars) {
    // The pit stands on the first trooper from the start; the trap waits above the car.
    Play({{"templates/TestCar", "CarWithGun", {10, 0, 12}}, {"templates/Trooper", "Soldier", {-8, 0.6f, 12}},
          {"templates/Trooper", "Soldier", {-4, 0.6f, 12}}},
         {Zone("Pit", {-8, 1, 12}, 2), Zone("Mine", {13, 1, 12}, 1), Zone("Trap", {10, 12, 12}, 2)});
    ASSERT_EQ(live.size(), 3u);
    EXPECT_TRUE(Dead(1)) << "touched the pit";
    EXPECT_FALSE(Dead(2));
    ASSERT_NE(game->find("TestCar/Body"), nullptr);
    auto* car = game->find("TestCar/Body")->getComponent<game::CarHealth>();
    // Set up after the wave was created, so that the count below holds only the line from the
    // mine's blast.
    platform::CaptureLog log(game->engine.log());
    game->find("Level1/Mine")->getComponent<game::BulletHole>()->StartBoom();
    EXPECT_FALSE(car->dead) << "2 m from the mine, but its blast spares cars";
    ASSERT_EQ(log.lines().size(), 1u);
    // The car's body is named although it was not harmed, so it was within reach and was spared
    // for being a car.
    EXPECT_EQ(log.lines()[0], "BOMB Body") << "the first collider found names the line";

    // Centred at y = 1 the trap reaches from 0 to 2 m and overlaps the car's body, which is 1.5 m
    // high. The contact is found in the frame that follows, so the step is needed.
    game->find("Level1/Trap")->transform().setPosition({10, 1, 12});  // down onto the car, at full health
    game->step();
    EXPECT_TRUE(car->dead);
    EXPECT_TRUE(game->find("TestCar/Body/Wreck")->activeSelf());
    std::vector<std::string> causes;
    for (const auto& e : Events("enemy_dead")) causes.push_back(e["how"]);
    // One entry is the trooper in the pit and the other the car under the trap. The mine's blast
    // has added none.
    EXPECT_EQ(causes, (std::vector<std::string>{"kill_zone", "kill_zone"}));

    game->find("Level1/Pit")->getComponent<game::BulletHole>()->StartBoom();
    EXPECT_TRUE(Dead(2)) << "3.7 m from the pit";
    EXPECT_EQ(Events("enemy_dead").back()["how"], "blast");
}

TEST_F(Explosives, AZoneBlastOnlyKillsAndWithNobodyInReachDoesNothingAtAll) {
    for (const bool anyoneNear : {true, false}) {
        SCOPED_TRACE(anyoneNear ? "a soldier 2 m away" : "nobody in reach");
        // Play adds to the list, so without this the second round would read the trooper of the
        // first game at place 0.
        live.clear();
        Play({{"templates/Trooper", "Soldier", {anyoneNear ? -13.0f : 20.0f, 0.6f, 0}}}, {Zone("Pit", {-15, 1, 0}, 1)});
        // The camera rig gives a shake something to move, so the missing camera events at the end
        // mean that no shake was asked for.
        platform::SceneObject& camRoot = game->engine.scene().createObject("CamRoot");
        game->gm().camRoot = &camRoot.transform();
        // Counted after the camera rig was made, or the rig would look like something the blast
        // created.
        const std::size_t objects = game->engine.scene().objects().size();
        platform::CaptureLog log(game->engine.log());
        game->find("Level1/Pit")->getComponent<game::BulletHole>()->StartBoom();
        game->step();
        EXPECT_EQ(Dead(0), anyoneNear);
        EXPECT_EQ(log.lines().size(), anyoneNear ? 1u : 0u) << "the BOMB line names the first collider in reach only";
        const auto blast = Events("explosion");
        if (anyoneNear) {
            ASSERT_EQ(blast.size(), 1u);
            EXPECT_EQ(blast[0]["object"], "Level1/Pit");
            EXPECT_EQ(blast[0]["at"], Json::array({-15.0, 1.0, 0.0}));
            EXPECT_EQ(blast[0]["effect"], nullptr) << "a zone shows no effect of its own";
            // The trooper 2 m away is the single victim, and the blast's centre is the zone's own
            // position, as no shot was involved.
            EXPECT_EQ(blast[0]["victims"], Json::array({live[0]->TraceId()}));
        } else {
            EXPECT_TRUE(blast.empty());
            EXPECT_EQ(game->engine.scene().objects().size(), objects) << "nothing created";
        }
        EXPECT_EQ(Plays("explosion"), 0) << "no bang of its own";
        EXPECT_TRUE(Events("camera").empty()) << "no shake of its own";
    }
}

TEST_F(Explosives, TheShippedKillZonesDetonatorPlaysTheFieldsOwnBlastAndSpentLookBesideItsKills) {
    // The shipped template is copied into the test's own folder under the name the level below
    // refers to, so the real file is tested within the small fixture level.
    std::ifstream shippedZone(std::string(RIDGELINE_SOURCE_ASSETS) + "/templates/props/KillZone.json");
    assets.write("templates/KillZone", {std::istreambuf_iterator<char>(shippedZone), {}});
    std::filesystem::create_directory_symlink(std::filesystem::path(RIDGELINE_SOURCE_ASSETS) / "models",
                                              assets.dir() / "models");  // the field's looks
    // The field lies 20 m from the trooper's starting point, so it cannot affect the trooper while
    // the level is being set up.
    Play({{"templates/Trooper", "Soldier", {-13, 0.6f, 0}}},
         {{{"name", "Field"}, {"template", "templates/KillZone"}, {"position", Place({-15, 0, 20})}}});
    live[0]->transform().setPosition({-15, 0.6f, 21});  // in reach of the zone, outside its trigger
    platform::SceneObject* detonator = game->find("Level1/Field/Detonator");
    ASSERT_NE(detonator, nullptr);
    auto* fire = game->find("Level1/Field/Blast")->getComponent<platform::ParticleEffect>();
    platform::SceneObject* liveLook = game->find("Level1/Field/Live");
    platform::SceneObject* spentLook = game->find("Level1/Field/Spent");
    ASSERT_TRUE(liveLook && spentLook);
    EXPECT_FALSE(fire->isPlaying()) << "nothing shows before the detonator is shot";
    EXPECT_TRUE(liveLook->activeSelf());
    EXPECT_FALSE(spentLook->activeSelf());
    // A single weak shot is enough here, unlike a barrel's 80. The checks that follow come before
    // the next frame, so the kill, the fire, the sound and the change of look all have to happen
    // during the hit.
    Shoot("Level1/Field/Detonator", 10);
    EXPECT_TRUE(Dead(0));
    EXPECT_TRUE(fire->isPlaying());
    EXPECT_EQ(Plays("explosion"), 1) << "the field's own bang";
    EXPECT_FALSE(liveLook->activeSelf());
    EXPECT_TRUE(spentLook->activeSelf());
    EXPECT_FALSE(game->find("Level1/Field/Detonator/Lamp")->activeSelf());
}

// Counts the projectiles in the whole scene that are not yet destroyed, whoever fired them, so
// callers compare a count before with one after.
int Bullets(FlowGame& g) {
    int n = 0;
    for (platform::SceneObject* o : g.engine.scene().objects())
        if (o->getComponent<game::ProjectileEnemy>() && !o->destroyed()) ++n;
    return n;
}

TEST_F(Explosives, AGunCarFacesThePlayerAndFiresOnAfterTheLevelIsOver) {
    Play({{"templates/TestCar", "CarWithGun", {10, 0, 12}}}, {});
    auto* car = game->find("TestCar")->getComponent<game::CarWithGun>();
    EXPECT_EQ(car->currentState, game::EnemyBase::ENEMY_STATE::Reload);
    // The car stands at (10, 0, 12) and the player at the origin, so the way to the player is
    // (-10, 0, -12). A dot product of 1 between two unit vectors means the same direction.
    EXPECT_NEAR(glm::dot(car->transform().forward(), glm::normalize(Vec3{-10, 0, -12})), 1, 1e-4) << "faces the player";
    for (GAME_STATE over : {GAME_STATE::WIN, GAME_STATE::DEAD}) {
        SCOPED_TRACE(static_cast<int>(over));
        game->gm().SetState(over);
        const int before = Bullets(*game);
        // A full cycle lasts 1.5 s, so 3 s holds two whatever point of the cycle the state changes
        // at, and 2 x 2 bullets make 4.
        game->runFor(3);  // reload 1 s, shoot 0.5 s: two bursts of two
        EXPECT_EQ(Bullets(*game) - before, 4);
    }
}

// The body starts with 300: the first shot leaves 100, the second takes it to -50 and wrecks the
// car, and the third must add neither a hit nor a death.
TEST_F(Explosives, AGunCarsHitsAreTracedLikeASoldiersUpToTheOneThatWrecksIt) {
    Play({{"templates/TestCar", "CarWithGun", {10, 0, 12}}}, {});
    Shoot("TestCar/Body", 200);
    Shoot("TestCar/Body", 150);
    Shoot("TestCar/Body", 50);  // on the wreck: nothing
    // Both types are gathered in one pass, since Events returns one type at a time and would lose
    // the order between a hit and a death.
    std::vector<std::string> order;
    const auto all = game->events();
    for (std::size_t i = mark_; i < all.size(); ++i)
        if (all[i]["type"] == "enemy_hit" || all[i]["type"] == "enemy_dead") order.push_back(all[i]["type"]);
    EXPECT_EQ(order, (std::vector<std::string>{"enemy_hit", "enemy_hit", "enemy_dead"})) << "the killing hit before the death";
    const auto hits = Events("enemy_hit");
    ASSERT_EQ(hits.size(), 2u);
    const Json id = Events("enemy_dead").at(0)["id"];
    for (const Json& h : hits) {
        EXPECT_EQ(h["id"], id) << "the car's own number, as in its death";
        EXPECT_EQ(h["enemy"], "CarWithGun");
    }
    EXPECT_EQ(hits[0]["damage"], 200.0);
    EXPECT_EQ(hits[0]["health"], 100.0);
    EXPECT_EQ(hits[0]["dead"], false);
    EXPECT_EQ(hits[1]["damage"], 150.0);
    // The traced health is not cut off at 0, so it shows by how much the last hit went over.
    EXPECT_EQ(hits[1]["health"], -50.0);
    EXPECT_EQ(hits[1]["dead"], true);
}

// Kill is called directly, without a shot and from full health, and the death is still traced as
// "shot".
TEST_F(Explosives, AGunCarsDeathExplodesCountsAndMovesOnToTheNextWave) {
    Play({{"templates/TestCar", "CarWithGun", {10, 0, 12}}}, {});
    const int before = game->level().currentEnemyInSegment;
    game->find("TestCar/Body")->getComponent<game::CarHealth>()->Kill();
    EXPECT_EQ(game->find("TestCar")->getComponent<game::CarWithGun>()->currentState, game::EnemyBase::ENEMY_STATE::Die);
    EXPECT_EQ(Plays("car_blast"), 1);
    EXPECT_EQ(Named("CarBoom").size(), 1u);
    EXPECT_EQ(game->level().currentEnemyInSegment, before - 1);
    EXPECT_EQ(game->level().currentWave, 2) << "the last of its wave";
    const auto deaths = Events("enemy_dead");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0]["enemy"], "CarWithGun");
    EXPECT_EQ(deaths[0]["how"], "shot");
    // The three runs reach 1.9 s, 2.1 s and 3.1 s after the death: just before the explosion goes,
    // just after it, and just after the wreck goes.
    game->runFor(1.9);
    EXPECT_EQ(Named("CarBoom").size(), 1u);
    game->runFor(0.2);
    EXPECT_TRUE(Named("CarBoom").empty()) << "the explosion goes 2 s after the death";
    game->runFor(1);
    EXPECT_EQ(game->find("TestCar"), nullptr) << "the wreck goes 3 s after it";
}

}  // namespace

// The bot's list of blasts worth setting off: barrels and detonators with at least two soldiers
// in reach, most soldiers first, ties in the order the scene made them; one made after the level
// loaded counts, hidden or destroyed ones do not.
TEST_F(Explosives, TheBotsWorthwhileBlastsFollowWhatTheSceneMakesAndDestroys) {
    // The detonator has no position of its own, so it is at the zone's centre, about 1.45 m from
    // each of the two troopers near x = 10.5. Being last in the list of extras, it is made after
    // the barrel "Hidden", which decides their tie later.
    Json field = Zone("Field", {10.5f, 1, 11.3f}, 1);
    field["children"] = Json::array({{{"name", "Detonator"}, {"components", Json::array({{{"type", "ShotSwitch"}}})}}});
    Play({{"templates/Trooper", "Soldier", {0, 0.6f, 10}}, {"templates/Trooper", "Soldier", {1, 0.6f, 10}},
          {"templates/Trooper", "Soldier", {-1, 0.6f, 10}}, {"templates/Trooper", "Soldier", {10, 0.6f, 10}},
          {"templates/Trooper", "Soldier", {11, 0.6f, 10}}},
         {Barrel("Three", {0, 0.6f, 11}), Barrel("Alone", {-20, 0.6f, 10}), Barrel("Hidden", {10.5f, 0.6f, 9}), field});
    ASSERT_EQ(live.size(), 5u);
    game->find("Level1/Hidden")->setActive(false);
    // The list is asked for afresh at each call, so each check sees the scene as it is at that
    // moment.
    auto names = [&] {
        std::vector<std::string> out;
        for (const platform::SceneObject* o : game::TargetFinder::worthwhileBlasts(game->engine)) out.push_back(o->name());
        return out;
    };
    // "Three" has three soldiers in reach and the detonator two. "Alone" has none near it, and
    // "Hidden" would have two but is inactive.
    EXPECT_EQ(names(), (std::vector<std::string>{"Three", "Detonator"}));

    platform::SceneObject& late = game->engine.scene().createObject("Late");
    // From here the first three troopers are at most about 1.8 m away, so this one ties with
    // "Three" and comes after it because it was made later.
    late.transform().setPosition({0.5f, 0.6f, 9});
    late.addComponent<game::Explorer>();
    EXPECT_EQ(names(), (std::vector<std::string>{"Three", "Late", "Detonator"}));

    game->find("Level1/Hidden")->setActive(true);
    game->engine.scene().destroy(*game->find("Level1/Three"));
    // The destroyed barrel leaves the scene when the frame runs, so the step comes before the list
    // is read again.
    game->step();
    // "Late" leads with three soldiers. "Hidden" is active again and has two, as the detonator
    // has, and comes first of the pair because it was made earlier; hiding it did not cost it its
    // place.
    EXPECT_EQ(names(), (std::vector<std::string>{"Late", "Hidden", "Detonator"}));
}
