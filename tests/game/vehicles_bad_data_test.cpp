// Broken vehicle and explosive data that the level checks would refuse, met at run time anyway:
// each costs one log line naming the object, and play goes on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "enemyweapon_fixture.h"
#include "game/enemies/CarWithGun.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/Explorer.h"
#include "game/enemies/HitReceiver.h"
#include "game/flow/EnemyWave.h"
#include "game/flow/GameLevelData.h"
#include "game/player/Player.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"

namespace {

// Plays a table of broken scenes in one engine, each inside its own log capture. A case builds its
// objects in code, runs some frames and, where there is an outcome to see, checks that play went
// on; the loop then wants exactly one log line, containing the expected name. Cases that need a
// level publish it through gm->levelData, which the loop clears again so that the next case starts
// without one. The loop does not remove scene objects between cases.
class BadData : public damagetest::World {
public:
    using World::engine;
    using World::gm;

    game::GameLevelData& Level(game::levelType type) {
        platform::SceneObject& o = engine.scene().createObject("Level");
        auto& level = o.addComponent<game::GameLevelData>();
        level.currentLevelType = type;
        gm->levelData = &level;
        return level;
    }
    // Counts lines, not occurrences: the comparison adds 0 or 1, so a line with the name in it
    // twice still counts once.
    int LinesNaming(const platform::CaptureLog& log, const std::string& name) const {
        int n = 0;
        for (const std::string& l : log.lines()) n += l.find(name) != std::string::npos;
        return n;
    }
};

TEST_F(BadData, EachCostsOneLineNamingTheObject) {
    struct Case {
        const char* name;
        std::function<void(BadData&)> play;
        const char* named;
    };
    const Case cases[] = {
        {"a barrel without a renderer",
         [](BadData& t) {
             platform::SceneObject& o = t.engine.scene().createObject("Drum");
             o.addComponent<platform::BoxCollider>();
             auto& barrel = o.addComponent<game::Explorer>();
             // Four hits of 20 are 80 damage with no frame in between, and the barrel must be dead
             // straight after them. The half second that follows keeps later effects inside the
             // capture too.
             for (int i = 0; i < 4; ++i) game::SendHitCallback(o, {{0, 0, 0}, {0, 0, 1}, 20, nullptr, nullptr});
             EXPECT_TRUE(barrel.dead) << "it still explodes";
             t.engine.runFor(0.5);
         },
         "\"Drum\""},
        {"a gun car without its gun",
         [](BadData& t) {
             auto& car = t.engine.scene().createObject("Rustbucket").addComponent<game::CarWithGun>();
             car.Init();  // as the level data starts it; its first frame starts it once more
             t.engine.runFor(3);
             // Both starts together may log only one line, and reaching Reload within three
             // seconds shows that the car's states still advance.
             EXPECT_EQ(car.currentState, game::EnemyBase::ENEMY_STATE::Reload);
         },
         "\"Rustbucket\""},
        {"a jeep level without its jeep",
         [](BadData& t) {
             t.Level(game::levelType::PLAYER_CAR);
             auto& player = t.engine.scene().createObject("Player").addComponent<game::Player>();
             t.gm->player = &player;
             player.Init();
             t.engine.runFor(0.5);
         },
         "level \"Level\" has no jeep"},
        {"a helicopter wave without its helicopter",
         [](BadData& t) {
             game::GameLevelData& level = t.Level(game::levelType::PLAYER_RUN);
             auto& wave = t.engine.scene().createObject("Wave").addComponent<game::EnemyWave>();
             wave.isInCop = true;
             level.levelSegmentList.push_back({{&wave}});
             // Two riders share the one missing helicopter, so a complaint for each rider would
             // give two lines and fail the case.
             for (int i = 0; i < 2; ++i) {
                 auto& rider = t.engine.scene().createObject("Rider").addComponent<game::EnemyBase>();
                 rider.currentType = game::EnemyBase::ENEMY_TYPE::SodierFromCop;
                 level.enemyControlList.emplace_back(&rider);
             }
             level.ActiveEnemies();
             t.engine.runFor(0.5);
         },
         "\"Level\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so the count starts from nothing for each case.
        platform::CaptureLog log(engine.log());
        c.play(*this);
        // A total of one and one match together prove that the single line is the one naming the
        // object. The message tests for an empty log first, because indexing it would be invalid.
        EXPECT_EQ(log.lines().size(), 1u) << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_EQ(LinesNaming(log, c.named), 1) << (log.lines().empty() ? "" : log.lines()[0]);
        gm->levelData = nullptr;
    }
}

}  // namespace
