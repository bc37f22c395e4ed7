// A soldier's health: hits through the message up the parent chain, the bar, death at exactly
// zero, hits after death, death by blast, the delayed removal and the bar turned with the view.
#include <gtest/gtest.h>

#include <vector>

#include "enemyweapon_fixture.h"
#include "game/camera/GameCamera.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/HitReceiver.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Image.h"

namespace {

using game::DamageInfo;
using game::EnemyHealth;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

// Stands in for the soldier's controller: counts the deaths handed to it.
class CountingEnemy : public game::EnemyBase {
public:
    int deaths = 0;
    void Dead() override { ++deaths; }
};

class SoldierHealth : public damagetest::World {
protected:
    void SetUp() override {
        World::SetUp();
        makeSoldier();
    }

    void makeSoldier() {
        SceneObject& root = engine.scene().createObject("Soldier");
        rootRef = &root;
        controller = &root.addComponent<CountingEnemy>();
        head = &engine.scene().createObject("Head", &root.transform());
        head->transform().setLocalPosition({0, 1.7f, 0});
        head->addComponent<platform::SphereCollider>();
        bar = &engine.scene().createObject("HealthBar", &root.transform());
        SceneObject& fill = engine.scene().createObject("Fill", &bar->transform());
        lifeBar = &fill.addComponent<platform::Image>();
        bar->setActive(false);  // the template holds it hidden
        reload = &engine.scene().createObject("ReloadBar", &root.transform());

        health = &root.addComponent<EnemyHealth>();
        health->enemyController = controller;
        health->enemyHealthBar = bar;
        health->enemyReloadBar = reload;
        health->lifeBar = lifeBar;
        health->totalHealth = 100;
        health->InitHP();
    }

    // A shot on the head, delivered as the shooters deliver it.
    int hit(float damage) {
        const DamageInfo info({0, 1.7f, 0}, {0, 0, 1}, damage, head->getComponent<platform::Collider>(), nullptr);
        return game::SendHitCallback(*head, info);
    }

    Ref<SceneObject> rootRef;
    CountingEnemy* controller = nullptr;
    SceneObject* head = nullptr;
    SceneObject* bar = nullptr;
    SceneObject* reload = nullptr;
    platform::Image* lifeBar = nullptr;
    EnemyHealth* health = nullptr;
};

TEST_F(SoldierHealth, HitsLowerHealthAndTheBarAndKillAtZeroOrBelow) {
    struct Case {
        const char* name;
        std::vector<float> hits;
        float health, fill;
        bool dead;
    };
    const Case cases[] = {
        {"a hit of 0 damage changes neither health nor fill", {0}, 100, 1, false},
        {"a hit that leaves some", {30}, 70, 0.7f, false},
        {"hits that leave exactly 0 kill", {60, 40}, 0, 0, true},
        {"more than is left kills; the bar shows empty, health is not clamped", {90, 25}, -15, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeSoldier();
        for (float d : c.hits) EXPECT_EQ(hit(d), 1) << "one receiver on the soldier's root";
        EXPECT_FLOAT_EQ(health->health(), c.health);
        EXPECT_FLOAT_EQ(lifeBar->fillAmount(), c.fill);
        EXPECT_EQ(health->dead, c.dead);
        EXPECT_EQ(controller->deaths, c.dead ? 1 : 0);
        // Every hit shows the health bar and hides the reload bar; death hides both.
        EXPECT_EQ(bar->activeSelf(), !c.dead);
        EXPECT_FALSE(reload->activeSelf());
    }
}

TEST_F(SoldierHealth, TwoHitsInOneFrameAfterAKillingOneHandOverOneDeath) {
    hit(100);
    hit(50);
    EXPECT_TRUE(health->dead);
    EXPECT_EQ(controller->deaths, 1);
    EXPECT_FLOAT_EQ(health->health(), 0) << "the second hit changed nothing";
}

TEST_F(SoldierHealth, TheDeadSoldierGoesThreeSecondsLater) {
    hit(100);
    engine.runFor(2.9);
    EXPECT_TRUE(rootRef);
    hit(10);  // ignored while the death plays
    EXPECT_FLOAT_EQ(health->health(), 0);
    EXPECT_EQ(controller->deaths, 1);
    engine.runFor(0.2);
    EXPECT_FALSE(rootRef);  // the controller went with it: nothing of it is read from here on
}

TEST_F(SoldierHealth, ABlastKillsAtFullHealthAndLeavesTheFillAlone) {
    lifeBar->setFillAmount(0.8f);  // whatever the bar showed before
    bar->setActive(true);
    health->ExplosionKill();
    EXPECT_TRUE(health->dead);
    EXPECT_FLOAT_EQ(health->health(), 0);
    EXPECT_EQ(controller->deaths, 1);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_FALSE(reload->activeSelf());
    EXPECT_FLOAT_EQ(lifeBar->fillAmount(), 0.8f);
    engine.runFor(3.05);
    EXPECT_FALSE(rootRef);
}

TEST_F(SoldierHealth, ASoldierWithoutFullHealthShowsAnEmptyBarNotANumberError) {
    health->totalHealth = 0;
    health->InitHP();
    hit(0);
    EXPECT_TRUE(health->dead) << "0 left is dead";
    EXPECT_FLOAT_EQ(lifeBar->fillAmount(), 0);
}

TEST_F(SoldierHealth, InitHPRevivesAFreshlyMadeSoldier) {
    hit(100);
    health->totalHealth = 40;
    health->InitHP();
    EXPECT_FALSE(health->dead);
    EXPECT_FLOAT_EQ(health->health(), 40);
}

TEST_F(SoldierHealth, TheMessageReachesEveryReceiverUpTheChainAndNoneIsRequired) {
    // A second health on the head hears the hit before the root's.
    EnemyHealth& headHealth = head->addComponent<EnemyHealth>();
    headHealth.totalHealth = 10;
    headHealth.InitHP();
    EXPECT_EQ(hit(4), 2);
    EXPECT_FLOAT_EQ(headHealth.health(), 6);
    EXPECT_FLOAT_EQ(health->health(), 96);

    SceneObject& wall = engine.scene().createObject("Wall");
    const DamageInfo info({0, 0, 0}, {0, 0, 1}, 10, nullptr, nullptr);
    EXPECT_EQ(game::SendHitCallback(wall, info), 0);
}

TEST_F(SoldierHealth, TheBarFacesThePathTurnOfTheViewEvenWhileHiddenAndAfterDeath) {
    SceneObject& camObject = engine.scene().createObject("Main Camera");
    game::GameCamera& cam = camObject.addComponent<game::GameCamera>();
    cam.setEnabled(false);  // only its path turn is read here
    gm->camScript = &cam;
    rootRef->transform().setRotation(platform::euler(0, 40, 0));  // the soldier's own facing is not followed

    cam.currentCamRotate = 90;
    engine.step();
    const Vec3 facing = bar->transform().forward();
    EXPECT_NEAR(facing.x, 1, 1e-4);
    EXPECT_NEAR(facing.y, 0, 1e-4);
    EXPECT_NEAR(facing.z, 0, 1e-4);

    hit(100);
    cam.currentCamRotate = 180;
    engine.step();
    EXPECT_NEAR(bar->transform().forward().z, -1, 1e-4);
}

}  // namespace
