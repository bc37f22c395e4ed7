// The helicopter's rotor, its flights and the drop of its rope soldiers.
#include "game/enemies/Copter.h"

#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/Rope.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/trace/EventBus.h"
#include "game/ui/AudioManager.h"
#include "game/ui/GameSounds.h"
#include "platform/core/Engine.h"

namespace game {

using platform::Routine;
using platform::Transform;
using platform::Vec3;

namespace {

Vec3 PositionOf(const platform::Ref<Transform>& t, Vec3 otherwise) { return t ? t->position() : otherwise; }

}  // namespace

void Copter::onStart() {
    if (copStartPos) transform().setPosition(copStartPos->position());
}

void Copter::onUpdate() {
    const float dt = engine().time().dt;
    if (swing) swing->setLocalRotation(swing->localRotation() * platform::angleAxis(kRotorSpeed * dt, platform::kUp));
    // The blades are heard from the flight in until the flight out ends, one clip after another.
    if (airborne_ && (rotorLeft_ -= dt) <= 0) {
        // The countdown runs only while airborne_, since the test stops at the first false part.
        // ActiveCopIE sets it to 0, so the first clip starts with the next update.
        rotorLeft_ = kRotorClipSeconds;
        if (AudioManager::instance) AudioManager::Play(AudioManager::instance->rotor);
    }
}

void Copter::ActiveCop() { startRoutine(ActiveCopIE()); }

Routine Copter::ActiveCopIE() {
    co_await platform::wait(delayGen);
    // Missing markers fall back: no start marker means the present place, and no stop marker means
    // the start, so the helicopter hovers there for the flight time and still drops its soldiers.
    const Vec3 start = PositionOf(copStartPos, transform().position());
    transform().setPosition(start);
    Trace("fly_in");
    airborne_ = true;
    rotorLeft_ = 0;
    // The move runs beside this routine, which waits the same length of time before the drop
    // begins.
    startRoutine(LinearMove(transform(), start, PositionOf(copStopPos, start), kFlightTime));
    co_await platform::wait(kFlightTime);
    GenEnemies();
}

void Copter::GenEnemies() {
    if (rope) rope->StartGen();
    startRoutine(GenEnemyIE());
}

Routine Copter::GenEnemyIE() {
    if (rope) rope->StartGen();
    Trace("rope_show");
    for (std::size_t k = 0; k < enemiesList.size(); ++k) {
        // The wait comes before each soldier, so the first leaves one interval after the rope
        // shows. An empty entry still uses up its interval. Slides are not awaited and may
        // overlap.
        co_await platform::wait(kSlideInterval);
        if (enemiesList[k]) startRoutine(Slide(enemiesList[k], static_cast<int>(k)));
    }
    co_await platform::wait(kRopeLinger);
    if (rope) rope->Hide();
    Trace("rope_hide");
    const Vec3 from = transform().position();
    Trace("fly_out");
    startRoutine(LinearMove(transform(), from, PositionOf(copLeavePos, from), kFlightTime));
    // Slides already under way hold their own reference to their soldier, so clearing the list
    // does not disturb them.
    enemiesList.clear();
    co_await platform::wait(kFlightTime);
    airborne_ = false;
}

// p is the caller's progress, kept between frames. With a rate of 0.5 and frames of 0.1 s it grows
// by 0.05, so the move takes about 2 s. The clamp ends it exactly at b, and false tells the caller
// to stop.
bool Copter::MoveStep(Transform& t, Vec3 a, Vec3 b, float rate, float& p) const {
    p += engine().time().dt * rate;
    t.setPosition(a + (b - a) * platform::clamp01(p));
    return p < 1;
}

Routine Copter::LinearMove(platform::Ref<Transform> t, Vec3 a, Vec3 b, float d) {
    const float rate = 1 / d;
    float p = 0;
    bool more = true;
    // The reference is tested again after each frame, so the move ends quietly if its object is
    // destroyed meanwhile.
    while (more && t) {
        more = MoveStep(*t, a, b, rate, p);
        co_await platform::nextFrame();
    }
}

// The soldier jumps to the helicopter's pivot and slides to the ground below it; one shot dead on
// the way is removed at the bottom, a living one lets go and joins the fight.
Routine Copter::Slide(platform::Ref<EnemyBase> soldier, int k) {
    Trace("slide", k, soldier.get());
    // Both ends are fixed when the slide starts, so later movement of the helicopter does not bend
    // the path. The ground is taken to be at height 0.
    const Vec3 top = transform().position();
    const Vec3 bottom{top.x, 0, top.z};
    const float rate = 1 / kSlideTime;
    float p = 0;
    bool more = true;
    while (more && soldier) {
        more = MoveStep(soldier->transform(), top, bottom, rate, p);
        co_await platform::nextFrame();
    }
    EnemyBase* s = soldier.get();
    // The loop also ends when the soldier was destroyed on the way, and then nothing is left to
    // land.
    if (!s) co_return;
    if (s->currentState == EnemyBase::ENEMY_STATE::Die) {
        Trace("removed", k, s);
        engine().destroy(s->object());
        co_return;
    }
    // Detached from any parent, so that a parent's later moves, such as the helicopter's flight
    // out, do not carry the soldier along.
    s->transform().setParent(nullptr, true);
    s->Init();
    const GameManager* gm = GameManager::instance;
    GameLevelData* level = gm ? gm->levelData.get() : nullptr;
    Trace("landed", k, s);
    s->TargetToPatrol(level ? level->FindEnemyPoint() : nullptr);
    if (EnemyAnimator* animator = s->object().getComponent<EnemyAnimator>()) animator->Land();
}

void Copter::Trace(const char* what, int k, EnemyBase* soldier) const {
    // A negative k and a null soldier become empty fields, which is how flight and rope events
    // differ from those of one soldier.
    raise(engine(), events::Copter{&object(), what, k >= 0 ? std::optional(k) : std::nullopt,
                                   soldier ? std::optional(soldier->TraceId()) : std::nullopt});
}

void Copter::describe(platform::Fields<Copter>& f) {
    f.field("swing", &Copter::swing);
    f.field("rope", &Copter::rope);
    f.field("copStartPos", &Copter::copStartPos);
    f.field("copStopPos", &Copter::copStopPos);
    f.field("copLeavePos", &Copter::copLeavePos);
    f.field("delayGen", &Copter::delayGen);
    f.op("ActiveCop", &Copter::ActiveCop);
}

RIDGELINE_COMPONENT(Copter)

}  // namespace game
