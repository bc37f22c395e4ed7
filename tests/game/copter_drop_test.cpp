// The helicopter of a helicopter wave on a fixture level: its timings (the wait, the flights, the
// slides one second apart, the rope pulled in), where the soldiers land and what they are told,
// a soldier shot dead while hanging, a wave without rope soldiers, and the rotor.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "game/enemies/Copter.h"
#include "game/flow/EnemyPoint.h"
#include "game/flow/SaveKeys.h"
#include "game/ui/AudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/SettingsStore.h"

namespace {

using flowtest::AssetsCopy;
using flowtest::FlowGame;
using platform::Vec3;

// Length of one frame at 60 frames a second. The timing checks allow 2.5 frames, about 0.042 s,
// far less than the one second between neighbouring slides.
constexpr double kFrame = 1.0 / 60.0;

// A helicopter level of one wave: `models` rope soldiers or others, delayGen 2.
std::string CopterLevel(const std::string& models, int gens) {
    // Both strings grow in one loop so the ids listed by the wave match the objects created. A
    // comma goes between ids but before every object, because the objects are appended after "p2"
    // in the children array. With gens = 2 the ids become "#g0", "#g1"; with 0 both stay empty and
    // the JSON is still valid.
    std::string genIds, genObjects;
    for (int i = 0; i < gens; ++i) {
        genIds += std::string(i ? ", " : "") + "\"#g" + std::to_string(i) + "\"";
        // The points share x and z with the helicopter's start and step down a metre each: y is 8,
        // 7, 6 for three soldiers, below the start at y 10.
        genObjects += ", {\"id\": \"g" + std::to_string(i) + "\", \"name\": \"Gen" + std::to_string(i) +
                      "\", \"position\": [40, " + std::to_string(8 - i) + ", 60]}";
    }
    // The helicopter is authored at (0, 30, 0), which is none of its three route points, so
    // finding it at its start proves that the first frame moved it. The rope segments begin
    // inactive for the same reason: an active one must have been switched on by the drop.
    return R"({"object": {"id": "level", "name": "Level1",
      "components": [{"type": "GameLevelData", "reward": 1, "playerHP": 100, "copters": "#copter",
                      "levelSegmentList": [{"enemyWaves": ["#w"]}], "playerPathList": [{"path": ["#n"]}]}],
      "children": [
        {"id": "n", "name": "Node", "position": [0, 0, 2]},
        {"id": "start", "name": "Start", "position": [40, 10, 60]},
        {"id": "stop", "name": "Stop", "position": [4, 10, 20]},
        {"id": "leave", "name": "Leave", "position": [-40, 12, 60]},
        {"id": "copter", "name": "Chopper", "position": [0, 30, 0],
         "components": [{"type": "Copter", "swing": "#rotor", "rope": "#rope/Rope", "copStartPos": "#start",
                         "copStopPos": "#stop", "copLeavePos": "#leave", "delayGen": 2}],
         "children": [
           {"id": "rotor", "name": "Rotor", "position": [0, 1, 0]},
           {"id": "rope", "name": "Rope", "position": [0, -1, 0], "components": [{"type": "Rope", "ts": ["#s0", "#s1", "#s2"]}],
            "children": [{"id": "s0", "name": "S0", "active": false}, {"id": "s1", "name": "S1", "active": false},
                         {"id": "s2", "name": "S2", "active": false}]}]},
        {"id": "w", "name": "Wave00",
         "components": [{"type": "EnemyWave", "isInCop": true, "enemyGenPoint": [)" + genIds + R"(],
                         "enemyPatrolPoint": ["#p0", "#p1", "#p2"], "enemyModelList": [)" + models + R"(]}],
         "children": [
           {"id": "p0", "name": "Patrol0", "position": [-2, 0, 8], "components": [{"type": "EnemyPoint"}]},
           {"id": "p1", "name": "Patrol1", "position": [2, 0, 8], "components": [{"type": "EnemyPoint"}]},
           {"id": "p2", "name": "Patrol2", "position": [6, 0, 8], "components": [{"type": "EnemyPoint"}]})" +
           genObjects + R"(]}]}})";
}

const std::string kRopeSoldier =
    R"({"enemyTemplate": "templates/TestEnemy", "enemyType": "SodierFromCop", "maxHP": 50, "moveSpeed": 2})";
// Differs from kRopeSoldier in enemyType alone, so a different outcome can be put down to the
// type.
const std::string kSoldier =
    R"({"enemyTemplate": "templates/TestEnemy", "enemyType": "Soldier", "maxHP": 50, "moveSpeed": 2})";

// Each test calls Play first; until then game and copter are null and enemies is empty. The order
// of the members matters at the end: game is declared after assets, so it is destroyed first,
// while its asset directory still exists.
class CopterDrop : public ::testing::Test {
protected:
    void Play(const std::string& models, int gens) {
        // The level has to be on disk before FlowGame is built, since the next statement already
        // expects it to be loaded.
        assets.write("levels/Level3", CopterLevel(models, gens));
        // The stored level number 3 selects the file Level3 written above. The root object inside
        // that file is named Level1, which is why the scene paths in these tests begin with
        // "Level1/".
        game = std::make_unique<FlowGame>([](platform::Engine& e) { e.store().set(game::SaveKeys::CurrentLevel, 3); },
                                          assets.dir());
        ASSERT_TRUE(game->gm().levelData) << (game->logLines.empty() ? "" : game->logLines[0]);
        game->step();  // the helicopter's first frame puts it at its start
        copter = game->find("Level1/Chopper")->getComponent<game::Copter>();
        enemies = game->enemies();
        game->gm().TapToPlay();
        // Taken right after the tap with no frame in between, so second 0 of every expected time
        // is the tap itself.
        started = game->now();
    }

    // Seconds after the wave started of every "copter" event, by what happened (and soldier).
    std::multimap<std::string, double> Times() const {
        // A multimap keeps an event that happens twice as two entries, so a repeat shows up in
        // size() instead of overwriting the first.
        std::multimap<std::string, double> out;
        for (const auto& e : game->events("copter")) {
            std::string what = e["what"];
            // The soldier's index becomes part of the key: "slide" for soldier 1 is stored as
            // "slide1". Events without a soldier keep their bare name.
            if (e.contains("soldier")) what += std::to_string(e["soldier"].get<int>());
            out.emplace(what, e["t"].get<double>() - started);
        }
        return out;
    }
    // A missing event gives -1, so a check against its expected time fails plainly: for "fly_in"
    // at 2 s the difference is 3 s. When a key occurs twice this returns one of the entries, so
    // counting them is left to the caller.
    static double At(const std::multimap<std::string, double>& t, const std::string& what) {
        const auto it = t.find(what);
        return it == t.end() ? -1 : it->second;
    }
    Vec3 Position() const { return copter->transform().position(); }

    AssetsCopy assets;
    std::unique_ptr<FlowGame> game;
    game::Copter* copter = nullptr;
    // Raw pointers in the order of the wave's model list. They do not follow an object's removal,
    // so a test that has a soldier removed keeps its own Ref to check that.
    std::vector<flowtest::TestEnemy*> enemies;
    double started = 0;
};

TEST_F(CopterDrop, ThreeSoldiersWithADelayOfTwoFollowTheExampleTimes) {
    Play(kRopeSoldier + ", " + kRopeSoldier + ", " + kRopeSoldier, 3);
    ASSERT_EQ(copter->enemiesList.size(), 3u);
    EXPECT_EQ(Position(), (Vec3{40, 10, 60})) << "waits at its start";
    // One second past the end of the whole drop: the flight out starts at 14 s and takes six
    // seconds, like the flight in from 2 s to 8 s.
    game->runFor(21);
    const auto t = Times();
    struct Expected {
        const char* what;
        double at;
    };
    // The slides take 2 s; a move ends in the first frame that begins with its progress at 1.
    const Expected expected[] = {{"fly_in", 2},    {"rope_show", 8}, {"slide0", 9},   {"slide1", 10},
                                 {"slide2", 11},   {"landed0", 11},  {"landed1", 12}, {"landed2", 13},
                                 {"rope_hide", 14}, {"fly_out", 14}};
    // The times build on each other: 2 s of delayGen, 6 s of flight, the first slide a second
    // after the rope shows, and the rope pulled in 3 s after the last slide, 11 + 3 = 14. Each
    // move may end a frame late, hence a tolerance of more than one frame.
    for (const Expected& e : expected) EXPECT_NEAR(At(t, e.what), e.at, 2.5 * kFrame) << e.what;
    // The loop above catches missing events; comparing the size catches extra or repeated ones.
    EXPECT_EQ(t.size(), std::size(expected)) << "each once";
    EXPECT_EQ(Position(), (Vec3{-40, 12, 60})) << "at its leave point once the flight out is over";
    EXPECT_TRUE(copter->enemiesList.empty());

    const char* points[] = {"Level1/Wave00/Patrol0", "Level1/Wave00/Patrol1", "Level1/Wave00/Patrol2"};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(enemies[k]->stays, 1);
        EXPECT_EQ(enemies[k]->inits, 1) << "Init only once it has landed";
        ASSERT_EQ(enemies[k]->targets.size(), 1u);
        EXPECT_EQ(enemies[k]->targets[0], &game->find(points[k])->transform()) << "the first free point, in order";
        EXPECT_EQ(enemies[k]->transform().parent(), nullptr) << "let go of the helicopter";
        // The stop point (4, 10, 20) with its height replaced by 0.
        EXPECT_EQ(enemies[k]->transform().position(), (Vec3{4, 0, 20})) << "the ground below the hover point";
    }
}

TEST_F(CopterDrop, TheHelicopterHoversAtItsStopPointWhileTheRopeHangs) {
    Play(kRopeSoldier, 1);
    // The rope shows at about 8 s and the first slide starts at 9 s. The two extra frames absorb
    // the late end of the flight and stay well inside that second.
    game->runFor(8 + 2 * kFrame);
    EXPECT_EQ(Position(), (Vec3{4, 10, 20}));
    for (int i = 0; i < 3; ++i) {
        const platform::SceneObject* segment = game->find("Level1/Chopper/Rope/S" + std::to_string(i));
        EXPECT_TRUE(segment->activeSelf());
        // The rope hangs 1 m under the helicopter at height 10, so its top segment is at 9 and the
        // others follow 0.75 m apart: 9, 8.25, 7.5.
        EXPECT_EQ(segment->transform().position(), (Vec3{4, 9 - 0.75f * static_cast<float>(i), 20}));
    }
    EXPECT_EQ(enemies[0]->transform().parent(), &copter->transform()) << "still hanging: it flew in with it";
    // Now just past 13 s. The single slide began at 9 s, so the rope went in at about 12 s.
    game->runFor(5);
    EXPECT_FALSE(game->find("Level1/Chopper/Rope/S0")->activeSelf()) << "pulled in at 3 s after the last slide";
}

TEST_F(CopterDrop, WithoutRopeSoldiersTheRopeShowsAndThreeSecondsLaterItLeaves) {
    Play(kSoldier, 1);
    // With nobody to slide, the three seconds run from the rope showing: 8 + 3 = 11 s, which 13 s
    // covers.
    game->runFor(13);
    const auto t = Times();
    EXPECT_NEAR(At(t, "rope_show"), 8, 2.5 * kFrame);
    EXPECT_NEAR(At(t, "rope_hide"), 11, 2.5 * kFrame);
    EXPECT_NEAR(At(t, "fly_out"), 11, 2.5 * kFrame);
    EXPECT_EQ(t.count("slide0"), 0u);
    EXPECT_EQ(enemies[0]->inits, 1) << "an ordinary soldier of the wave starts at once";
}

TEST_F(CopterDrop, ASoldierShotWhileHangingCountsAtOnceAndIsRemovedAtTheBottom) {
    Play(kRopeSoldier + ", " + kRopeSoldier, 2);
    // Three seconds in, the helicopter is one second into its flight, so the soldier is hit long
    // before its turn to slide.
    game->runFor(3);
    const int before = game->level().currentEnemyInSegment;
    enemies[0]->currentState = game::EnemyBase::ENEMY_STATE::Die;
    enemies[0]->Dead();
    EXPECT_EQ(game->level().currentEnemyInSegment, before - 1);
    EXPECT_EQ(game->level().enemyControlList.size(), 1u);
    // The soldier's object is destroyed during the run below. The Ref then tests false, whereas
    // enemies[0] would still hold the old address.
    const platform::Ref<platform::SceneObject> body(&enemies[0]->object());
    // Stops at 11.5 s, between the removal of the first body at 11 s and the landing of the second
    // soldier at 12 s. The extra second further down passes that landing.
    game->runFor(8.5);
    const auto t = Times();
    EXPECT_NEAR(At(t, "slide0"), 9, 2.5 * kFrame) << "its body still slides down at its turn";
    EXPECT_NEAR(At(t, "removed0"), 11, 2.5 * kFrame);
    EXPECT_EQ(t.count("landed0"), 0u);
    EXPECT_FALSE(body) << "and is gone at the bottom";
    EXPECT_EQ(enemies[1]->inits, 0) << "the next one is still on its way down";
    game->runFor(1);
    EXPECT_EQ(enemies[1]->inits, 1);
}

TEST_F(CopterDrop, TheRotorTurnsAThousandDegreesASecond) {
    Play(kRopeSoldier, 1);
    // The rotor is held by reference and follows the turning, while the rotation below is a copy
    // from before it.
    const platform::Transform& rotor = game->find("Level1/Chopper/Rotor")->transform();
    const platform::Quat before = rotor.localRotation();
    // Six frames at 1000 degrees a second make 100 degrees, less than half a turn, so the angle
    // between the two rotations is still unambiguous.
    game->step(6);  // a tenth of a second
    EXPECT_NEAR(platform::angleBetween(before, rotor.localRotation()), 100, 0.1);
    // The check above sees the size of the turn but not its direction. A turn of -100 degrees
    // would pass there and be 160 degrees off here.
    EXPECT_NEAR(platform::angleBetween(platform::angleAxis(100, platform::kUp) * before, rotor.localRotation()), 0, 0.1)
        << "about its own up axis";
}

TEST_F(CopterDrop, TheBladesAreHeardEverySecondFromTheFlightInUntilTheFlightOutEnds) {
    Play(kRopeSoldier + ", " + kRopeSoldier + ", " + kRopeSoldier, 3);
    platform::SceneObject& sounds = game->engine.scene().createObject("Sounds");
    platform::AudioSource& blades = sounds.addComponent<platform::AudioSource>();
    blades.clip.name = "rotor";
    // The source is hooked up before any frame after the tap has run, so the first clip at 2 s is
    // counted too.
    sounds.addComponent<game::AudioManager>().rotor = &blades;
    const platform::Audio& audio = game->engine.service<platform::Audio>();

    game->engine.runFor(1.9);
    EXPECT_EQ(audio.playCount("rotor"), 0) << "silent while it waits";
    // In at 2 s, hovering from 8 s, out from 14 s to 20 s: a clip at 2, 3, ... 19 s.
    game->engine.runFor(18.2);
    EXPECT_EQ(audio.playCount("rotor"), 18);
    game->engine.runFor(5);
    EXPECT_EQ(audio.playCount("rotor"), 18) << "gone once the flight out ended";
}

}  // namespace
