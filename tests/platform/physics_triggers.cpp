// Trigger contacts through the engine's frame: one call per entry on every component of both
// objects, sweeps for fast triggers, and contact handlers that change the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace platform {
namespace {

std::vector<std::string>& contacts() {
    static std::vector<std::string> log;
    return log;
}

// Writes "<own object> touched <other object> @<frame>". It hears touches with triggers too.
class ContactProbe : public Component {
public:
    static constexpr bool kContactsWithTriggers = true;
    bool disableOwnCollider = false;
    bool destroyOther = false;
    void onTriggerContact(Collider& other) override {
        contacts().push_back(object().name() + " touched " + other.object().name() + " @" +
                             std::to_string(engine().time().frameCount));
        if (disableOwnCollider) object().getComponent<Collider>()->setEnabled(false);
        if (destroyOther) engine().destroy(other.object());
    }
};

// Hears touches with solids only, as an enemy bullet does.
class SolidProbe : public Component {
public:
    void onTriggerContact(Collider& other) override {
        contacts().push_back(object().name() + " hit " + other.object().name());
    }
};

class Mover : public Component {
public:
    Vec3 velocity{0.f};
    void onUpdate() override {
        transform().setPosition(transform().position() + velocity * engine().time().dt);
    }
};

class Triggers : public ::testing::Test {
protected:
    void SetUp() override { contacts().clear(); }
    SceneObject& boxObject(const char* name, Vec3 position, Vec3 size, bool trigger) {
        SceneObject& o = engine.scene().createObject(name);
        o.transform().setPosition(position);
        BoxCollider& b = o.addComponent<BoxCollider>();
        b.setSize(size);
        b.setTrigger(trigger);
        o.addComponent<ContactProbe>();
        return o;
    }
    std::vector<std::string> take() {
        auto c = contacts();
        contacts().clear();
        return c;
    }
    Engine engine;
};

TEST_F(Triggers, OneContactPerEntryForBothObjects) {
    SceneObject& zone = boxObject("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone.addComponent<ContactProbe>();  // a second component on the zone hears it too
    SceneObject& walker = boxObject("Walker", {-4.05f, 0, 0}, {1, 1, 1}, false);
    walker.addComponent<Mover>().velocity = {6, 0, 0};

    engine.runFor(1.0);  // through the zone and out the far side
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone touched Walker @26", "Zone touched Walker @26",
                                                "Walker touched Zone @26"}));
    walker.getComponent<Mover>()->velocity = {-6, 0, 0};
    engine.runFor(1.0);
    EXPECT_EQ(take().size(), 3u) << "separated, so the way back is a new entry";
}

TEST_F(Triggers, NoContactWithoutATriggerOrWithinOneObject) {
    boxObject("Crate", {0, 0, 0}, {2, 2, 2}, false);
    boxObject("Barrel", {0.5f, 0, 0}, {2, 2, 2}, false);
    SceneObject& both = boxObject("Both", {10, 0, 0}, {2, 2, 2}, true);
    both.addComponent<SphereCollider>();
    engine.runFrames(3);
    EXPECT_TRUE(take().empty());
}

TEST_F(Triggers, TwoTriggersMeetOnce) {
    boxObject("A", {0, 0, 0}, {2, 2, 2}, true);
    boxObject("B", {1, 0, 0}, {2, 2, 2}, true);
    engine.runFrames(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"A touched B @1", "B touched A @1"}));
}

// Two triggers are paired only when a component on one of them hears touches with triggers; a
// trigger and a solid only when a component on one of them hears trigger contacts at all.
TEST_F(Triggers, PairsNobodyHearsAreLeftOut) {
    auto made = [&](const char* name, Vec3 at, bool trigger, bool probe) -> SceneObject& {
        SceneObject& o = engine.scene().createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().setTrigger(trigger);
        if (probe) o.addComponent<SolidProbe>();
        return o;
    };
    made("Bullet1", {0, 0, 0}, true, true);
    made("Bullet2", {0.2f, 0, 0}, true, true);
    made("Wall", {0, 0.5f, 0}, false, false);
    made("Zone", {10, 0, 0}, true, false);
    made("Crate", {10.5f, 0, 0}, false, false);
    SceneObject& listening = made("Listening", {10, 0.5f, 0}, true, false);
    engine.runFrames(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"Bullet1 hit Wall", "Bullet2 hit Wall"}));

    listening.addComponent<ContactProbe>();  // a listener added later is heard
    engine.runFrames(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"Listening touched Zone @3", "Listening touched Crate @3"}));
}

// An enemy bullet: 0.1 wide, 60 units a second, one unit a frame; no frame leaves it overlapping
// the thin targets, whatever the phase of its start.
TEST_F(Triggers, FastBulletDoesNotPassThrough) {
    for (const float start : {-10.f, -10.33f, -10.5f, -10.71f, -10.95f}) {
        SCOPED_TRACE(start);
        SceneObject& plate = boxObject("Plate", {0, 1, 0}, {1, 2, 0.1f}, false);
        SceneObject& bullet = boxObject("Bullet", {0, 1.5f, start}, {0.1f, 0.1f, 0.1f}, true);
        bullet.addComponent<Mover>().velocity = {0, 0, 60};
        engine.runFrames(30);
        const auto c = take();
        ASSERT_EQ(c.size(), 2u);
        EXPECT_EQ(c[0].substr(0, 20), "Plate touched Bullet");
        EXPECT_EQ(c[1].substr(0, 20), "Bullet touched Plate");
        engine.destroy(plate);
        engine.destroy(bullet);
        engine.step();
    }
}

TEST_F(Triggers, FastBulletBesideTheTargetMissesIt) {
    boxObject("Plate", {0, 1, 0}, {1, 2, 0.1f}, false);
    SceneObject& bullet = boxObject("Bullet", {0.6f, 1.5f, -10}, {0.1f, 0.1f, 0.1f}, true);
    bullet.addComponent<Mover>().velocity = {0, 0, 60};
    engine.runFrames(30);
    EXPECT_TRUE(take().empty());
}

TEST_F(Triggers, NewTriggerIsNotSweptFromWhereItWasMade) {
    boxObject("Wall", {0, 0, 5}, {4, 4, 0.2f}, false);
    SceneObject& bullet = boxObject("Bullet", {0, 0, 0}, {0.1f, 0.1f, 0.1f}, true);
    bullet.transform().setPosition({0, 0, 10});  // placed at the muzzle after it was made
    engine.runFrames(2);
    EXPECT_TRUE(take().empty());
}

TEST_F(Triggers, HandlerThatSwitchesItsColliderOffEndsFurtherContacts) {
    boxObject("Head", {0, 1.7f, 0}, {0.4f, 0.4f, 0.4f}, false);
    boxObject("Body", {0, 1, 0}, {0.6f, 1.2f, 0.4f}, false);
    SceneObject& rocket = boxObject("Rocket", {0, 1.5f, 0}, {0.2f, 0.2f, 0.2f}, true);
    rocket.getComponent<ContactProbe>()->disableOwnCollider = true;
    engine.runFrames(3);
    const auto c = take();
    ASSERT_EQ(c.size(), 2u) << "both objects of the first pair only";
    EXPECT_EQ(c[0], "Head touched Rocket @1");
    EXPECT_EQ(c[1], "Rocket touched Head @1");
}

TEST_F(Triggers, HandlerThatDestroysTheOtherObject) {
    SceneObject& zone = boxObject("KillZone", {0, 0, 0}, {4, 2, 4}, true);
    zone.getComponent<ContactProbe>()->destroyOther = true;
    boxObject("Soldier1", {1, 0, 0}, {1, 2, 1}, false);
    boxObject("Soldier2", {-1, 0, 0}, {1, 2, 1}, false);
    engine.runFrames(3);
    EXPECT_EQ(take().size(), 4u);
    EXPECT_EQ(engine.service<PhysicsWorld>().colliderCount(), 1u);
}

TEST_F(Triggers, DisabledTriggerAndReEntryAfterReEnable) {
    SceneObject& zone = boxObject("Zone", {0, 0, 0}, {2, 2, 2}, true);
    boxObject("Crate", {0, 0, 0}, {1, 1, 1}, false);
    engine.step();
    EXPECT_EQ(take().size(), 2u);
    zone.getComponent<BoxCollider>()->setEnabled(false);
    engine.step();
    zone.getComponent<BoxCollider>()->setEnabled(true);
    engine.step();
    EXPECT_EQ(take().size(), 2u) << "switched off and on while overlapping is a new entry";
    zone.setActive(false);
    engine.step();
    EXPECT_TRUE(take().empty());
}

}  // namespace
}  // namespace platform
