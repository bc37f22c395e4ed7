// GameLevelData: the root component of a level template. Holds the level's type, reward, player
// health, segments and paths, and at run time the progress counters and the live enemies; it
// creates and starts waves, hands out patrol points, and decides what follows the last death.
#pragma once

#include <vector>

#include "game/enemies/EnemyBase.h"
#include "game/flow/LevelSegment.h"
#include "game/flow/LevelType.h"
#include "game/flow/PlayerPatrolPath.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace game {

class Copter;
class EnemyWave;

class GameLevelData : public platform::Component {
public:
    levelType currentLevelType = levelType::PLAYER_RUN;
    int reward = 0;
    float playerHP = 0;
    std::vector<LevelSegment> levelSegmentList;
    platform::Ref<platform::Transform> copters;  // the helicopter; helicopter waves only
    int currentWave = 0;             // -1 between a segment's last death and the next segment's first wave
    int currentSegment = 0;          // the segment count once the level is won
    int currentEnemyInSegment = 0;   // enemies of the current segment not yet killed
    std::vector<PlayerPatrolPath> playerPathList;  // one per segment
    int currentPlayerPath = 0;
    std::vector<platform::Ref<EnemyBase>> enemyControlList;  // live enemies; they remove themselves
    platform::Ref<platform::Transform> playerCar;  // the jeep; car levels only

    // Resets the counters and creates the first wave of the first segment, not started.
    void Init();
    int GetEnemiesTotalInSegment() const;
    // Creates the enemies of the current wave.
    void GenEnemies();
    // Starts every enemy of enemyControlList.
    void ActiveEnemies();
    // Next wave, next segment or the win.
    void ActiveNextWave();
    // Waits the current wave's delay, then creates and starts it.
    platform::Routine GenWaveDelay();
    // The first free patrol point of the current wave, now taken; nullptr when all are taken.
    platform::Transform* FindEnemyPoint();
    // The first other free patrol point, taken in exchange for currentP; nullptr when none.
    platform::Transform* GetNewEnemyPoint(platform::Transform* currentP);

    // The one bookkeeping of a death, reached from every enemy kind's Dead(): the enemy leaves
    // enemyControlList, currentEnemyInSegment drops by one, the HUD is refreshed and, when it was
    // the last live enemy, the level moves on (ActiveNextWave). An enemy that is not in the list
    // (already reported, or never part of a wave) changes nothing.
    void EnemyDied(EnemyBase& enemy);

    static void describe(platform::Fields<GameLevelData>& f);

private:
    EnemyWave* currentEnemyWave() const;
    Copter* levelCopter();

    bool reportedNoCopter_ = false;
};

}  // namespace game
