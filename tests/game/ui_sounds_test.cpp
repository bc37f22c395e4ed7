// What the player hears of the screen and of the fight: a click for every button that ran, the
// avatar's hurt sound on every hit it takes, and the hit tick when one of its shots lands.
#include <string>

#include "game/enemies/EnemyBase.h"
#include "game/enemies/HitReceiver.h"
#include "game/player/ShotReport.h"
#include "platform/physics/BoxCollider.h"
#include "ui_fixture.h"

namespace {

class CountingTarget : public platform::Component, public game::HitReceiver {
public:
    void HitCallback(const game::DamageInfo&) override {}
};

class UiSounds : public uitest::UiGame {
protected:
    int Shoot(bool atATarget) {
        if (!atATarget) return game::ReportShotThenHit(engine(), 0, 10, nullptr);
        platform::SceneObject& box = engine().scene().createObject("Target");
        box.addComponent<CountingTarget>();
        platform::Collider& collider = box.addComponent<platform::BoxCollider>();
        const game::DamageInfo info({0, 0, 0}, {0, 0, 1}, 10, platform::Ref<platform::Collider>(&collider), {});
        return game::ReportShotThenHit(engine(), 0, 10, &info);
    }
};

TEST_F(UiSounds, AButtonThatRanClicksAndATapBesideButtonsIsSilent) {
    Start();
    engine().runFrames(2);
    Tap("StartMenu/ShopButton");
    ASSERT_TRUE(Shown("ShopMenu"));
    EXPECT_EQ(Plays("click"), 1);
    Tap("ShopMenu/Coins/CoinText");
    EXPECT_EQ(Plays("click"), 1) << "a label is no button";
    Tap("ShopMenu/BackButton");
    EXPECT_EQ(Plays("click"), 2);
}

TEST_F(UiSounds, EveryHitOnTheAvatarHurtsAndOnlyALandedShotTicks) {
    Start();
    gm().AddDamageToPlayer(5);
    gm().AddDamageToPlayer(5);
    EXPECT_EQ(Plays("hurt"), 2);

    EXPECT_EQ(Shoot(false), 0);
    EXPECT_EQ(Plays("hit"), 0) << "a miss";
    EXPECT_EQ(Shoot(true), 1);
    EXPECT_EQ(Plays("hit"), 1);
}

// An enemy's death is heard once, as the level counts it (every kind's death ends there).
TEST_F(UiSounds, AnEnemyGoingDownIsHeardOnce) {
    Start();
    auto& enemy = engine().scene().createObject("Soldier").addComponent<game::EnemyBase>();
    level().enemyControlList.push_back(platform::Ref<game::EnemyBase>(&enemy));
    EXPECT_EQ(Plays("enemy_down"), 0);
    level().EnemyDied(enemy);
    EXPECT_EQ(Plays("enemy_down"), 1);
    level().EnemyDied(enemy);
    EXPECT_EQ(Plays("enemy_down"), 1) << "counted already";
}

}  // namespace
