// The three soldier templates the levels use: what each is wired to, and a soldier made from the
// template fighting through its cycle on the navigation mesh.
#include "enemy_fixture.h"

#include "game/enemies/EnemyHealth.h"
#include "game/enemies/HitReceiver.h"
#include "platform/physics/Collider.h"
#include "platform/render/ModelAttach.h"
#include "platform/render/ModelRenderer.h"

namespace enemytest {
namespace {

using Templates = Battlefield;

// The order matters: tests below pick entries by index, 0 and 2 for the soldiers that run to their
// point, so a new template belongs at the end.
const char* const kTemplates[] = {"templates/enemies/Soldier", "templates/enemies/Sniper",
                                  "templates/enemies/RocketSoldier"};

TEST_F(Templates, EachIsAWiredSoldier) {
    for (const char* resource : kTemplates) {
        SCOPED_TRACE(resource);
        // The helper leaves fields null when a part is not wired, so each pointer is asserted
        // before it is dereferenced.
        const Soldier s = fromTemplate(resource, {0, 0, 0});
        ASSERT_TRUE(s.controller);
        EnemyController& c = *s.controller;
        EXPECT_EQ(c.object().getComponent<EnemyBase>(), &c) << "the level data finds it as the enemy base";
        ASSERT_TRUE(s.nav);
        EXPECT_FALSE(s.nav->enabled()) << "Init switches it on";
        EXPECT_LT(s.nav->stoppingDistance, EnemyController::kArrivalDistance) << "or it never arrives";
        ASSERT_TRUE(s.animator);
        ASSERT_TRUE(s.ring && s.ringBar && s.ringFill);
        EXPECT_FALSE(s.ring->activeSelf());
        EXPECT_TRUE(s.ring->transform().isChildOf(c.transform()));
        ASSERT_TRUE(s.weapon);
        EXPECT_GT(s.weapon->timeReload, 0);
        EXPECT_GT(s.weapon->shootTimeLenght, 0);
        EXPECT_GT(c.timeStandMax, 0);

        ASSERT_FALSE(c.hitColliders.empty());
        // Comparing the two counts catches a collider that was added to the template but not to
        // hitColliders; such a collider would keep stopping shots after death.
        std::vector<platform::Collider*> all = c.object().getComponentsInChildren<platform::Collider>(true);
        EXPECT_EQ(all.size(), c.hitColliders.size()) << "every body collider goes off at death";
        for (const auto& ref : c.hitColliders) {
            ASSERT_TRUE(ref);
            EXPECT_EQ(ref->layer(), EnemyBase::kEnemyLayer);
            EXPECT_TRUE(ref->compareTag("Enemy"));
            EXPECT_FALSE(ref->isTrigger());
            // A collider may sit on the root itself or anywhere below it; both are accepted.
            EXPECT_TRUE(ref->transform().isChildOf(c.transform()) || &ref->transform() == &c.transform())
                << "hits climb to the soldier's root";
        }

        // Its model plays every state the soldier enters, deaths held at their end, and its gun
        // rides in the model's hand.
        const auto* model = c.object().getComponent<platform::ModelRenderer>();
        ASSERT_TRUE(model && model->asset());
        for (const char* state : {"stand", "run", "shengjiang", "hiding", "shoot_stand", "shooting", "die01", "die02", "die03"}) {
            const platform::Animator::Playback how = s.animator->playbackOf(state);
            EXPECT_GE(model->asset()->findClip(how.clip), 0) << state;
            // The first three letters decide: "stand" gives "sta" and must loop, "die01" gives
            // "die" and must not.
            EXPECT_EQ(how.loop, std::string_view(state).substr(0, 3) != "die") << state;
        }
        for (const char* overlay : {"hit", "land"}) {  // played once over the state's pose
            const platform::Animator::Playback how = s.animator->playbackOf(overlay);
            EXPECT_GE(model->asset()->findClip(how.clip), 0) << overlay;
            EXPECT_FALSE(how.loop) << overlay;
        }
        const auto* grip = s.weapon->object().getComponent<platform::ModelAttach>();
        ASSERT_TRUE(grip);
        EXPECT_EQ(grip->model.get(), model);
        EXPECT_GE(model->asset()->findNode(grip->node), 0) << grip->node;
        // Clears the soldier away so that the next template starts at the same spot without a
        // neighbour.
        remove(s);
    }
}

TEST_F(Templates, ATemplateSoldierRunsToItsPointFightsAndDies) {
    // This soldier is never started. It only keeps the live list from emptying, in both passes of
    // the loop.
    addSoldier({-8, 0, 0});  // keeps the level from being won by the first death
    for (const char* resource : {kTemplates[0], kTemplates[2]}) {
        SCOPED_TRACE(resource);
        game::EnemyWave& wave = addWave();
        // Makes the wave just added the current one, so the soldier's point belongs to it: one
        // wave gives index 0 in the first pass, two give index 1 in the second.
        level->currentWave = static_cast<int>(level->levelSegmentList.front().enemyWaves.size()) - 1;
        platform::Transform& p = addPoint(wave, {5, 0, 2});
        const Soldier s = fromTemplate(resource, {0, 0, 6});
        ASSERT_TRUE(s.controller);
        // Set outright, so that the walk and the point freed at death do not depend on the type
        // stored in the template; a sniper would leave its point taken.
        s.controller->currentType = Type::Soldier;
        step();  // before its first frame, as after a level creates it
        start(s, &p);
        EXPECT_EQ(s.anim(), "run");
        // Leaves at the first state after Patrol, or after 40 steps of 0.25 s. Those ten seconds
        // are for a way of about 6.4 units, from (0, 0, 6) to (5, 0, 2).
        for (int i = 0; i < 40 && s.state() == State::Patrol; ++i) step();
        ASSERT_EQ(s.state(), State::StandToLook);
        EXPECT_LE(glm::distance(s.transform().position(), p.position()), 0.5f);

        for (int i = 0; i < 80 && s.state() != State::Reload; ++i) step();
        EXPECT_TRUE(s.ring->activeInHierarchy()) << "the ring shows over it while it reloads";
        // The count covers the whole scene. It starts from zero in both passes because remove()
        // also destroys the bullets.
        for (int i = 0; i < 80 && shots() == 0; ++i) step();
        EXPECT_GE(shots(), 1) << "its burst is in flight";
        EXPECT_EQ(s.anim(), "shooting");
        // The player has not moved from (0, 0, -12), so the aim is exactly (0, 1.65, -12).
        EXPECT_EQ(aim(s), playerPosition() + Vec3(0, 1.65f, 0));

        s.controller->Dead();
        for (const auto& ref : s.controller->hitColliders) EXPECT_FALSE(ref->enabled());
        EXPECT_FALSE(taken(p));
        remove(s);
    }
}

// Shots reach the soldier through "HitCallback" from any of its body colliders: the first hit
// shows its health bar and hides its ring for good, the last one kills it through its controller.
TEST_F(Templates, HitsOnTheBodyReachTheSoldier) {
    addSoldier({-8, 0, 0});  // keeps the level from being won
    game::EnemyWave& wave = addWave();
    platform::Transform& p = addPoint(wave, {0, 0, 0});
    const Soldier s = fromTemplate(kTemplates[0], {0, 0, 0});
    ASSERT_TRUE(s.controller && s.controller->enemyHealth);
    game::EnemyHealth& health = *s.controller->enemyHealth;
    // The damage below is sized for this: 50 less 20 leaves 30, and the second hit takes just
    // those 30.
    health.totalHealth = 50;
    health.InitHP();
    start(s, &p);
    // Five steps, 1.25 s: one to arrive at the point it already stands on, then a second of
    // standing, after which it reloads with its ring up.
    step(1 + frames(1.0f));
    ASSERT_TRUE(s.ring->activeSelf());
    ASSERT_EQ(s.controller->hitColliders.size(), 2u);

    // The two hits go to different colliders, index 1 now and index 0 for the kill, which shows
    // that either one leads to the same health. The size check above guards both indices.
    platform::Collider& head = *s.controller->hitColliders[1];
    const game::DamageInfo hit(head.transform().position(), {0, 0, 1}, 20, &head, nullptr);
    const std::string before = s.anim();
    EXPECT_EQ(game::SendHitCallback(head.object(), hit), 1);
    EXPECT_TRUE(s.controller->isGetDamage);
    EXPECT_EQ(s.animator->overlayState(), "hit") << "a hit it lives through makes it flinch";
    EXPECT_EQ(s.anim(), before) << "over what it does, in the same state";
    EXPECT_FALSE(s.ring->activeSelf());
    EXPECT_TRUE(health.enemyHealthBar->activeSelf());
    // 8 + 2 + 4 steps, 3.5 s: reloading, shooting and standing once more, which brings it round to
    // the next reload.
    step(frames(2.0f) + frames(0.5f) + frames(1.0f));
    EXPECT_FALSE(s.ring->activeSelf()) << "the next reload shows no ring";
    EXPECT_EQ(s.state(), State::Reload);

    platform::Collider& body = *s.controller->hitColliders[0];
    const game::DamageInfo kill(body.transform().position(), {0, 0, 1}, 30, &body, nullptr);
    game::SendHitCallback(body.object(), kill);
    EXPECT_EQ(s.state(), State::Die);
    EXPECT_FALSE(taken(p));
    EXPECT_FALSE(head.enabled());
    // A Ref turns empty when its object is destroyed, so it can still be tested afterwards, unlike
    // a plain pointer.
    const platform::Ref<platform::SceneObject> root(&s.controller->object());
    // Eleven steps, 2.75 s, end just before the three seconds are up; the two further steps reach
    // 3.25 s, just past them.
    step(frames(3.0f) - 1);
    EXPECT_TRUE(root) << "the body lies there while the death animation plays";
    step(2);
    EXPECT_FALSE(root);
}

}  // namespace
}  // namespace enemytest
