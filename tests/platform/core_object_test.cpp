// The object model: lifecycle order, activation, deferred destruction, weak references,
// transforms and messages up the parent chain.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Messages.h"
#include "support/Recorder.h"

using namespace platform;
using testsupport::journal;
using testsupport::Recorder;

namespace {

// Each test gets its own Engine, but the journal lives outside the fixture, so SetUp empties it.
// Recorder components write their hooks there as "label.hook", and the tests compare those entries
// after stepping the engine by hand.
class ObjectModel : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    // The label is set first because on an active object the create and enable hooks run inside
    // addComponent and would otherwise carry the previous label.
    Recorder& add(SceneObject& o, const std::string& label) {
        testsupport::nextLabel() = label;
        return o.addComponent<Recorder>();
    }
    Engine engine;
};

// Copies the journal, then empties it, so each check sees just what was recorded since the last
// call. A bare call drops setup entries.
std::vector<std::string> take() {
    auto j = journal();
    journal().clear();
    return j;
}

}  // namespace

TEST_F(ObjectModel, HooksRunInLifecycleOrder) {
    SceneObject& a = engine.scene().createObject("A");
    add(a, "a");
    SceneObject& b = engine.scene().createObject("B");
    add(b, "b");
    EXPECT_EQ(take(), (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));

    // Phases run across the whole scene: both starts come before the first update, and both
    // updates before the first late hook.
    engine.step();
    EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
    engine.step();
    EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(ObjectModel, ObjectIsLiveOnlyWhenItAndItsParentsAreActive) {
    SceneObject& parent = engine.scene().createObject("P");
    SceneObject& child = engine.scene().createObject("C", &parent.transform());
    add(child, "c");
    take();

    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(take(), (std::vector<std::string>{"c.disable"}));
    engine.step();
    EXPECT_TRUE(take().empty());  // no start, no update while inactive

    // With its own flag off, the child stays inactive when the parent returns, so the single
    // "c.enable" below comes from the child's setActive(true). Start is still owed, since no step
    // has run while it was live.
    child.setActive(false);
    parent.setActive(true);
    EXPECT_FALSE(child.activeInHierarchy());
    child.setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"c.enable"}));
    engine.step();
    EXPECT_EQ(take(), (std::vector<std::string>{"c.start", "c.update", "c.late"}));
}

TEST_F(ObjectModel, CreationWaitsForFirstActivation) {
    SceneObject& o = engine.scene().createObject("O");
    // Switched off before the component is added, so create is held back until activation instead
    // of running inside addComponent.
    o.setActive(false);
    add(o, "o");
    EXPECT_TRUE(take().empty());
    o.setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"o.create", "o.enable"}));
}

TEST_F(ObjectModel, DisabledComponentSkipsUpdatesButIsCreated) {
    SceneObject& o = engine.scene().createObject("O");
    Recorder& r = add(o, "o");
    // Disabled before the first step, so start stays owed and follows enable once the component is
    // switched on again.
    r.setEnabled(false);
    take();
    engine.step();
    EXPECT_TRUE(take().empty());
    r.setEnabled(true);
    engine.step();
    EXPECT_EQ(take(), (std::vector<std::string>{"o.enable", "o.start", "o.update", "o.late"}));
}

TEST_F(ObjectModel, DestructionIsDeferredToTheEndOfTheDueFrame) {
    SceneObject& o = engine.scene().createObject("O");
    SceneObject& child = engine.scene().createObject("Child", &o.transform());
    add(child, "c");
    Ref<SceneObject> ref(o);
    // Watches a component on the child, to show that destroying the parent takes its subtree
    // along.
    Ref<Recorder> childRef(child.getComponent<Recorder>());
    engine.step();
    take();

    // After two steps 2/60 = 0.033 s have passed and the object still lives; the third step
    // reaches 0.05 s.
    engine.destroy(o, 0.05f);  // three frames of 1/60 s
    engine.step();
    engine.step();
    EXPECT_TRUE(ref);
    engine.step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(ref.get(), nullptr);
    auto j = take();
    // The frame still ran for the child, then it went.
    ASSERT_GE(j.size(), 2u);
    // Read from the end, because the last frame's update and late hooks come first. The size check
    // above keeps size() - 2 from wrapping around.
    EXPECT_EQ(j[j.size() - 2], "c.disable");
    EXPECT_EQ(j.back(), "c.destroy");
    EXPECT_EQ(engine.scene().findByName("O"), nullptr);
}

TEST_F(ObjectModel, RefToADestroyedTargetStaysEmptyWhenTheSlotIsReused) {
    Ref<SceneObject> old;
    {
        SceneObject& o = engine.scene().createObject("Old");
        old = o;
        engine.destroy(o);
        engine.step();
    }
    // Created only after the step has carried out the destruction, so that it can take the freed
    // slot without bringing the old reference back to life.
    SceneObject& fresh = engine.scene().createObject("Fresh");
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<SceneObject>(fresh));
}

TEST(RefDeathTest, DereferencingAnEmptyRefAborts) {
    Ref<SceneObject> empty;
    // EXPECT_DEATH runs the statement in a child process, so the abort doesn't end the test run,
    // and looks for the text in that process's error output.
    EXPECT_DEATH((void)empty->name(), "empty reference");
}

TEST_F(ObjectModel, TransformsKeepOrDropTheWorldPlacementWhenReparented) {
    SceneObject& parent = engine.scene().createObject("P");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(euler(0, 90, 0));
    SceneObject& child = engine.scene().createObject("C");
    child.transform().setPosition({10, 0, 5});

    // True keeps the world position and recomputes the local one: the offset from the parent is
    // (0, 0, 5) in world axes, which becomes local x = -5.
    child.transform().setParent(&parent.transform(), true);
    const Vec3 kept = child.transform().position();
    EXPECT_NEAR(kept.x, 10, 1e-4);
    EXPECT_NEAR(kept.z, 5, 1e-4);
    // Local +z of a parent yawed 90 degrees points along world +x... so world +z is local -x.
    EXPECT_NEAR(child.transform().localPosition().x, -5, 1e-4);

    child.transform().setParent(nullptr, true);
    // Detaching with true made the local position (10, 0, 5) again, and false now carries it over
    // unchanged. Under the yaw, local z adds 5 to world x (10 + 5 = 15) and local x becomes world
    // z = -10.
    child.transform().setParent(&parent.transform(), false);
    const Vec3 moved = child.transform().position();  // local (10, 0, 5) under the parent
    EXPECT_NEAR(moved.x, 15, 1e-4);
    EXPECT_NEAR(moved.z, -10, 1e-4);

    SceneObject& grandchild = engine.scene().createObject("G", &child.transform());
    EXPECT_EQ(parent.transform().find("C/G"), &grandchild.transform());
    EXPECT_EQ(parent.transform().find("C/X"), nullptr);
    EXPECT_EQ(engine.scene().findByPath("P/C/G"), &grandchild);
}

TEST_F(ObjectModel, RoutinesRunTheirFirstStepAtOnceAndStopWithTheirObject) {
    struct Counter : Component {
        int steps = 0;
        Routine run() {
            // The loop never ends by itself; each co_await hands control back, so steps counts one
            // for the start and one per engine step.
            for (;;) {
                ++steps;
                co_await nextFrame();
            }
        }
    };
    SceneObject& o = engine.scene().createObject("O");
    auto& c = o.addComponent<Counter>();
    c.startRoutine(c.run());
    EXPECT_EQ(c.steps, 1);
    engine.step();
    engine.step();
    EXPECT_EQ(c.steps, 3);
    o.setActive(false);
    engine.step();
    o.setActive(true);  // a deactivation ends it for good
    engine.step();
    EXPECT_EQ(c.steps, 3);
    EXPECT_EQ(engine.routines().activeCount(), 0u);

    c.startRoutine(c.run());
    EXPECT_EQ(c.steps, 4);
    // The component goes with its object during the next step, so from there on the engine's
    // routine count is checked and c is left alone.
    engine.destroy(o);
    engine.step();
    engine.step();
    EXPECT_EQ(engine.routines().activeCount(), 0u);
}

TEST_F(ObjectModel, WaitSecondsResumesInTheFirstFrameAtOrPastItsTime) {
    struct Timer : Component {
        std::vector<double> marks;
        Routine run() {
            marks.push_back(engine().time().now);
            co_await wait(2.0f);
            marks.push_back(engine().time().now);
            co_await wait(0.0f);  // a zero wait still lasts until the next frame
            marks.push_back(engine().time().now);
        }
    };
    auto& t = engine.scene().createObject("T").addComponent<Timer>();
    t.startRoutine(t.run());
    // Three seconds leave room for both waits, the second of which ends one frame after the 2 s
    // mark.
    engine.runFor(3.0);
    ASSERT_EQ(t.marks.size(), 3u);
    EXPECT_NEAR(t.marks[1], 2.0, 1e-6);
    EXPECT_NEAR(t.marks[2], 2.0 + 1.0 / 60, 1e-6);
}

TEST_F(ObjectModel, DelayedCallsByName) {
    SceneObject& o = engine.scene().createObject("O");
    Recorder& r = add(o, "o");
    r.invoke("Ping", 0.1f);
    CaptureLog log(engine.log());
    // The log is checked before any step, so an unknown name has to be reported by the call
    // itself, not when the delay runs out.
    r.invoke("NoSuchOp", 0.1f);
    EXPECT_TRUE(log.contains("no operation named \"NoSuchOp\""));
    take();
    engine.runFor(0.05);
    EXPECT_TRUE(std::find(journal().begin(), journal().end(), "o.Ping") == journal().end());
    // Now 0.15 s in total, past the 0.1 s delay. The journal wasn't emptied in between, so a count
    // of 1 also rules out a repeat.
    engine.runFor(0.1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "o.Ping"), 1);
}

namespace {
// Not derived from Component: sendUpwards has to find receivers through an interface that a
// component merely also implements.
struct HitReceiver {
    virtual ~HitReceiver() = default;
    virtual void onHit(int damage) = 0;
};
struct Target : Component, HitReceiver {
    std::vector<int>* hits = nullptr;
    int id = 0;
    // Packs receiver and damage into one number: id 3 hit for 7 gives 307.
    void onHit(int damage) override { hits->push_back(id * 100 + damage); }
};
}  // namespace

TEST_F(ObjectModel, MessagesWalkUpTheParentChainToEveryReceiver) {
    std::vector<int> hits;
    SceneObject& root = engine.scene().createObject("Root");
    SceneObject& mid = engine.scene().createObject("Mid", &root.transform());
    SceneObject& leaf = engine.scene().createObject("Leaf", &mid.transform());
    auto& r1 = root.addComponent<Target>();
    r1.hits = &hits;
    r1.id = 1;
    auto& r2 = root.addComponent<Target>();
    r2.hits = &hits;
    r2.id = 2;
    auto& leafTarget = leaf.addComponent<Target>();
    leafTarget.hits = &hits;
    leafTarget.id = 3;

    // The leaf is served first, then the root's two targets in the order they were added. Mid has
    // no receiver but doesn't break the chain, and the result counts the receivers reached.
    EXPECT_EQ(sendUpwards<HitReceiver>(leaf, [](HitReceiver& r) { r.onHit(7); }), 3);
    EXPECT_EQ(hits, (std::vector<int>{307, 107, 207}));
    // No receiver needed.
    SceneObject& lonely = engine.scene().createObject("Lonely");
    EXPECT_EQ(sendUpwards<HitReceiver>(lonely, [](HitReceiver& r) { r.onHit(1); }), 0);
}

TEST_F(ObjectModel, ComponentsCreatedDuringAFrameStartBeforeTheirFirstUpdate) {
    struct Spawner : Component {
        void onUpdate() override {
            // The flag limits this to one Recorder; without it each update would add another.
            if (!spawned) {
                spawned = true;
                testsupport::nextLabel() = "spawned";
                object().addComponent<Recorder>();
            }
        }
        bool spawned = false;
    };
    engine.scene().createObject("S").addComponent<Spawner>();
    engine.step();
    auto j = take();
    // Added in the middle of the update phase, the new component must not be updated in that same
    // frame.
    EXPECT_EQ(std::count(j.begin(), j.end(), "r.update") + std::count(j.begin(), j.end(), "spawned.update"), 0);
    engine.step();
    j = take();
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[0], "spawned.start");
    EXPECT_EQ(j[1], "spawned.update");
}

namespace {
struct Shape : Component {};
struct Round : Shape {};
struct Other : Component {};
}  // namespace

// Lookups by type find a component of that type or of one derived from it, the same way the
// first time and every time after.
TEST_F(ObjectModel, ComponentsAreFoundByTheirTypeOrABaseOfIt) {
    SceneObject& round = engine.scene().createObject("Round");
    Round& r = round.addComponent<Round>();
    SceneObject& plain = engine.scene().createObject("Plain");
    Shape& s = plain.addComponent<Shape>();
    Other& o = plain.addComponent<Other>();
    // The second pass repeats each lookup, hits and misses alike, so an answer remembered from the
    // first pass has to be just as right.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(round.getComponent<Shape>(), &r);
        EXPECT_EQ(round.getComponent<Round>(), &r);
        EXPECT_EQ(round.getComponent<Other>(), nullptr);
        EXPECT_EQ(plain.getComponent<Shape>(), &s);
        EXPECT_EQ(plain.getComponent<Round>(), nullptr) << "a base is not the derived type";
        EXPECT_EQ(plain.getComponent<Other>(), &o);
        EXPECT_EQ(plain.getComponents<Component>().size(), 3u) << "with the transform";
        EXPECT_EQ(round.getComponents<Shape>(), std::vector<Shape*>{&r});
    }
}

TEST(RandomSource, RangesAndSeeds) {
    Random a(42), b(42);
    // Equal seeds must give the same sequence, draw by draw.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.range(-1, 1), b.range(-1, 1));
    bool sawLow = false, sawHigh = false;
    Random r(7);
    for (int i = 0; i < 20000; ++i) {
        // The integer bound is exclusive, so the values are 0 to 2, while the float check allows
        // both ends. Seeing 0 and 2 shows that the whole integer range is reached.
        const int v = r.rangeInt(3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        const float f = r.range(2, 3);
        ASSERT_GE(f, 2);
        ASSERT_LE(f, 3);
        sawLow |= v == 0;
        sawHigh |= v == 2;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives 0 instead of dividing by zero or failing.
    EXPECT_EQ(r.rangeInt(0), 0);
}
