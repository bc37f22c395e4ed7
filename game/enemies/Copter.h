// Copter: the level's helicopter. It is no enemy (no health, never counted): it carries the rope
// soldiers of a helicopter wave, flies in, lets them slide down its rope one after the other,
// sends each landed soldier to a free patrol point, pulls the rope in and flies away.
#pragma once

#include <vector>

#include "game/enemies/EnemyBase.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace game {

class Rope;

class Copter : public platform::Component {
public:
    static constexpr float kRotorSpeed = 1000;   // degrees per second
    static constexpr float kFlightTime = 6;      // each flight, in and out
    static constexpr float kSlideTime = 2;       // one soldier down the rope
    static constexpr float kSlideInterval = 1;   // between the starts of two slides
    static constexpr float kRopeLinger = 3;      // after the last slide started

    platform::Ref<platform::Transform> swing;  // the rotor
    platform::Ref<Rope> rope;
    platform::Ref<platform::Transform> copStartPos;
    platform::Ref<platform::Transform> copStopPos;
    platform::Ref<platform::Transform> copLeavePos;
    float delayGen = 0;
    std::vector<platform::Ref<EnemyBase>> enemiesList;  // the rope soldiers of the current wave

    // Seconds from the start of ActiveCopIE to the first rope soldier's landing: the wait, the
    // flight in, the wait before the first slide and the slide.
    float FirstLanding() const { return delayGen + kFlightTime + kSlideInterval + kSlideTime; }

    void ActiveCop();
    platform::Routine ActiveCopIE();
    void GenEnemies();
    platform::Routine GenEnemyIE();

    // Moves `t` from `a` to `b` in `d` seconds; the first step is in the frame it starts, and it
    // ends in the first frame that begins at the end.
    platform::Routine LinearMove(platform::Ref<platform::Transform> t, platform::Vec3 a, platform::Vec3 b, float d);

    void onStart() override;
    void onUpdate() override;

    static void describe(platform::Fields<Copter>& f);

private:
    platform::Routine Slide(platform::Ref<EnemyBase> soldier, int k);
    // One frame of a linear move: advances the progress p and places t; true while it goes on.
    bool MoveStep(platform::Transform& t, platform::Vec3 a, platform::Vec3 b, float rate, float& p) const;
    void Trace(const char* what, int k = -1, EnemyBase* soldier = nullptr) const;

    bool airborne_ = false;  // from the flight in until the flight out has ended
    float rotorLeft_ = 0;    // seconds until the rotor clip is played again
};

}  // namespace game
