// EnemyBase: what every enemy (soldier, gun car) shares: its type and state, its timers, and the
// operations the level data calls to start it. Here they do nothing; the enemy kinds override them.
#pragma once

#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyWeapon.h"
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace game {

class EnemyBase : public platform::Component {
public:
    // The physics layer of enemy colliders (the templates put their bodies on it).
    static constexpr int kEnemyLayer = 9;

    enum class ENEMY_TYPE {
        None = 0,
        Soldier = 1,
        Sniper = 2,
        Fire = 3,
        Rocket = 4,
        Jeep = 5,
        Car = 6,
        CarWithGun = 7,
        Copter = 8,
        CopterWithGun = 9,
        SodierFromCop = 10,
        Boss0 = 11,
        Boss1 = 12,
        Boss2 = 13,
        Max = 14,
    };
    friend RIDGELINE_ENUM(ENEMY_TYPE, {{"None", ENEMY_TYPE::None},
                                       {"Soldier", ENEMY_TYPE::Soldier},
                                       {"Sniper", ENEMY_TYPE::Sniper},
                                       {"Fire", ENEMY_TYPE::Fire},
                                       {"Rocket", ENEMY_TYPE::Rocket},
                                       {"Jeep", ENEMY_TYPE::Jeep},
                                       {"Car", ENEMY_TYPE::Car},
                                       {"CarWithGun", ENEMY_TYPE::CarWithGun},
                                       {"Copter", ENEMY_TYPE::Copter},
                                       {"CopterWithGun", ENEMY_TYPE::CopterWithGun},
                                       {"SodierFromCop", ENEMY_TYPE::SodierFromCop},
                                       {"Boss0", ENEMY_TYPE::Boss0},
                                       {"Boss1", ENEMY_TYPE::Boss1},
                                       {"Boss2", ENEMY_TYPE::Boss2},
                                       {"Max", ENEMY_TYPE::Max}})

    enum class ENEMY_STATE { None = 0, Patrol = 1, StandToLook = 2, Cover = 3, Reload = 4, Shoot = 5, Die = 6 };
    friend RIDGELINE_ENUM(ENEMY_STATE, {{"None", ENEMY_STATE::None},
                                        {"Patrol", ENEMY_STATE::Patrol},
                                        {"StandToLook", ENEMY_STATE::StandToLook},
                                        {"Cover", ENEMY_STATE::Cover},
                                        {"Reload", ENEMY_STATE::Reload},
                                        {"Shoot", ENEMY_STATE::Shoot},
                                        {"Die", ENEMY_STATE::Die}})

    ENEMY_STATE currentState = ENEMY_STATE::None;
    // In play and not dying: active, not in its Die state, its health (if any) not dead.
    bool Alive() const;
    ENEMY_TYPE currentType = ENEMY_TYPE::None;
    platform::Ref<EnemyHealth> enemyHealth;  // empty on enemies without one
    float moveSpeed = 0;
    platform::Ref<EnemyWeapon> enemyWeapon;
    float timeStandMax = 0;
    float timeReloadMax = 0;
    float timeShooting = 0;
    float timerToStand = 0;
    float timerToReload = 0;
    float timerToShoot = 0;
    // How it died, for the trace only: "shot", "blast" or "kill_zone". Whoever kills it by
    // other means than shots sets it before the kill.
    const char* deathCause = "shot";

    virtual void Init() {}
    virtual void TargetToPatrol(platform::Transform* /*pos*/) {}
    virtual void StayInCop() {}
    virtual void Dead() {}

    // The enemy's number in the trace: given at its first event, one up from the last.
    int TraceId();
    // Writes "enemy_state" when currentState has changed since the last frame's end (every kind,
    // whoever set it).
    void onLateUpdate() override;

protected:
    // The animation state and patrol point the trace shows with a state change; none here.
    virtual std::string TraceAnimation() const { return {}; }
    virtual const platform::Transform* TracePatrolPoint() const { return nullptr; }

    // What every kind's Dead() ends with: the level data takes the enemy off its live list and
    // counts it (GameLevelData::EnemyDied). Without a level in play it does nothing.
    void LeaveLevel();

public:

    // The fields every enemy kind loads; a derived kind calls this from its own describe().
    template <class T>
    static void describeBase(platform::Fields<T>& f) {
        f.field("currentState", &EnemyBase::currentState);
        f.field("currentType", &EnemyBase::currentType);
        f.field("moveSpeed", &EnemyBase::moveSpeed);
        f.field("enemyHealth", &EnemyBase::enemyHealth);
        f.field("enemyWeapon", &EnemyBase::enemyWeapon);
        f.field("timeStandMax", &EnemyBase::timeStandMax);
        f.field("timeReloadMax", &EnemyBase::timeReloadMax);
        f.field("timeShooting", &EnemyBase::timeShooting);
    }
    static void describe(platform::Fields<EnemyBase>& f);

private:
    int traceId_ = 0;
    ENEMY_STATE tracedState_ = ENEMY_STATE::None;
};

}  // namespace game
