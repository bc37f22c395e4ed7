// The level's progress: creating and starting waves, handing out patrol points, and what
// follows the last death of a wave.
#include "game/flow/GameLevelData.h"

#include <algorithm>

#include "game/enemies/Copter.h"
#include "game/enemies/EnemyHealth.h"
#include "game/flow/EnemyPoint.h"
#include "game/flow/EnemyWave.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/trace/EventBus.h"
#include "platform/core/Engine.h"

namespace game {

using platform::Transform;

namespace {

// Drives a level by two indexes, currentSegment and currentWave, which together select the wave
// that creation, starting and the patrol point search work on. Init creates the first wave, and
// ActiveEnemies must be called afterwards to set it going. From then on deaths push the level
// forward: EnemyDied shrinks enemyControlList, and an emptied list leads to ActiveNextWave, which
// schedules another wave, sends the player on or declares the win. Patrol points are shared
// through the isTargeted flag on each EnemyPoint.
EnemyPoint* pointOf(const Transform* t) { return t ? t->object().getComponent<EnemyPoint>() : nullptr; }

}  // namespace

void GameLevelData::Init() {
    currentWave = 0;
    currentSegment = 0;
    currentPlayerPath = 0;
    // Needs currentSegment already reset, since the total is taken from the segment it names.
    currentEnemyInSegment = GetEnemiesTotalInSegment();
    GenEnemies();
}

// Counts the models listed in the waves, not the enemies created: waves of 3 and 4 models give 7
// before the second wave exists. GameManager's progress bar divides by this total.
int GameLevelData::GetEnemiesTotalInSegment() const {
    if (currentSegment < 0 || currentSegment >= static_cast<int>(levelSegmentList.size())) return 0;
    int total = 0;
    for (const auto& wave : levelSegmentList[static_cast<std::size_t>(currentSegment)].enemyWaves)
        if (wave) total += static_cast<int>(wave->enemyModelList.size());
    return total;
}

// Gives nullptr for a wave of -1 and for a segment index equal to the segment count, so callers do
// nothing between segments and after the win. The range checks come before the casts because a
// negative index would turn into a huge unsigned one.
EnemyWave* GameLevelData::currentEnemyWave() const {
    if (currentSegment < 0 || currentSegment >= static_cast<int>(levelSegmentList.size())) return nullptr;
    const auto& waves = levelSegmentList[static_cast<std::size_t>(currentSegment)].enemyWaves;
    if (currentWave < 0 || currentWave >= static_cast<int>(waves.size())) return nullptr;
    return waves[static_cast<std::size_t>(currentWave)].get();
}

void GameLevelData::GenEnemies() {
    EnemyWave* wave = currentEnemyWave();
    if (!wave) return;
    for (std::size_t i = 0; i < wave->enemyModelList.size(); ++i) {
        const EnemyModel& model = wave->enemyModelList[i];
        // A model without a template or a matching point is skipped, and the models after it still
        // use their own index.
        if (!model.enemyTemplate || i >= wave->enemyGenPoint.size() || !wave->enemyGenPoint[i]) continue;
        platform::SceneObject* enemy = engine().instantiate(*model.enemyTemplate.asset);
        if (!enemy) continue;
        enemy->transform().setPosition(wave->enemyGenPoint[i]->position());
        EnemyBase* base = enemy->getComponent<EnemyBase>();
        if (!base) continue;
        base->currentType = model.enemyType;
        base->moveSpeed = model.moveSpeed;
        // The wave decides how tough each enemy is; one without health keeps its template's.
        if (EnemyHealth* health = base->enemyHealth.get()) {
            health->totalHealth = model.maxHP;
            health->InitHP();
        }
        // Only enemies entered here can be started by ActiveEnemies or counted by EnemyDied.
        enemyControlList.emplace_back(base);
    }
    raise(engine(), events::Wave{currentSegment, currentWave, "created"});
}

void GameLevelData::ActiveEnemies() {
    EnemyWave* wave = currentEnemyWave();
    if (!wave) return;
    const int points = static_cast<int>(wave->enemyPatrolPoint.size());
    for (std::size_t i = 0; i < enemyControlList.size(); ++i) {
        const int index = static_cast<int>(i);
        // The index is the place in enemyControlList, not the model's. With 3 points and 5
        // enemies, the first three take points 0 to 2 and the other two draw one at random,
        // possibly one already targeted.
        const int k = index < points ? index : engine().random().rangeInt(points);
        EnemyBase* enemy = enemyControlList[i].get();
        if (!enemy) continue;
        // Rope soldiers get neither Init nor a patrol point here; they join the helicopter's
        // enemiesList instead.
        if (enemy->currentType == EnemyBase::ENEMY_TYPE::SodierFromCop) {
            enemy->StayInCop();
            if (copters) enemy->transform().setParent(copters.get(), true);
            if (Copter* copter = levelCopter()) copter->enemiesList.emplace_back(enemy);
            continue;
        }
        enemy->Init();
        if (points == 0) continue;  // a level the checker refuses; nowhere to send it
        Transform* point = wave->enemyPatrolPoint[static_cast<std::size_t>(k)].get();
        enemy->TargetToPatrol(point);
        if (EnemyPoint* p = pointOf(point)) p->isTargeted = true;
    }
    raise(engine(), events::Wave{currentSegment, currentWave, "started"});
    // Comes after the loop, so enemiesList already holds this wave's rope soldiers when the
    // routine starts.
    if (wave->isInCop)
        if (Copter* copter = levelCopter()) copter->startRoutine(copter->ActiveCopIE());
}

// The level's helicopter; a level without one (refused by the checker) says so once and its rope
// soldiers hang where they were created.
Copter* GameLevelData::levelCopter() {
    Copter* copter = copters ? copters->object().getComponent<Copter>() : nullptr;
    if (!copter && !reportedNoCopter_) {
        engine().log().line("GameLevelData \"" + object().name() +
                            "\": a helicopter wave, but copters names no object with a Copter");
        reportedNoCopter_ = true;
    }
    return copter;
}

// With two waves in a segment, a call at wave 0 schedules wave 1, and a call at wave 1 ends the
// segment.
void GameLevelData::ActiveNextWave() {
    currentWave += 1;
    const int waves = currentSegment >= 0 && currentSegment < static_cast<int>(levelSegmentList.size())
                          ? static_cast<int>(levelSegmentList[static_cast<std::size_t>(currentSegment)].enemyWaves.size())
                          : 0;
    if (currentWave < waves) {
        startRoutine(GenWaveDelay());
        return;
    }
    // The next call raises -1 to 0 and so schedules the new segment's first wave.
    currentWave = -1;
    currentSegment += 1;
    GameManager* gm = GameManager::instance;
    if (currentSegment < static_cast<int>(levelSegmentList.size())) {
        currentPlayerPath += 1;
        if (gm && gm->player) gm->player->StartSpawnMove();
        return;
    }
    if (!gm) return;
    gm->SetState(GAME_STATE::WIN);
    gm->startRoutine(gm->ShowWin());
}

platform::Routine GameLevelData::GenWaveDelay() {
    const EnemyWave* wave = currentEnemyWave();
    co_await platform::wait(wave ? wave->delayGenerate : 0.0f);
    // Looks the current wave up again after the wait, so creation follows the indexes as they
    // stand then.
    GenEnemies();
    ActiveEnemies();
}

Transform* GameLevelData::FindEnemyPoint() {
    const EnemyWave* wave = currentEnemyWave();
    if (!wave) return nullptr;
    for (const auto& ref : wave->enemyPatrolPoint) {
        EnemyPoint* p = pointOf(ref.get());
        if (p && !p->isTargeted) {
            // Marked before returning, so the next caller cannot be given the same point.
            p->isTargeted = true;
            return ref.get();
        }
    }
    return nullptr;
}

Transform* GameLevelData::GetNewEnemyPoint(Transform* currentP) {
    const EnemyWave* wave = currentEnemyWave();
    if (!wave) return nullptr;
    for (const auto& ref : wave->enemyPatrolPoint) {
        Transform* t = ref.get();
        EnemyPoint* p = pointOf(t);
        if (t == currentP || !p || p->isTargeted) continue;
        // The old point is released only once a free one is found; on nullptr the caller still
        // holds currentP.
        if (EnemyPoint* old = pointOf(currentP)) old->isTargeted = false;
        p->isTargeted = true;
        return t;
    }
    return nullptr;
}

void GameLevelData::EnemyDied(EnemyBase& enemy) {
    const auto it = std::find_if(enemyControlList.begin(), enemyControlList.end(),
                                 [&enemy](const platform::Ref<EnemyBase>& e) { return e.get() == &enemy; });
    // Leaving here keeps a second report of the same death from lowering the count twice.
    if (it == enemyControlList.end()) return;
    enemyControlList.erase(it);
    currentEnemyInSegment -= 1;
    raise(engine(), events::EnemyDead{enemy.TraceId(), platform::enumName(enemy.currentType), currentSegment,
                                      currentEnemyInSegment, enemy.deathCause});
    // Must precede ActiveNextWave, which may advance currentSegment: the bar still shows the
    // segment the enemy died in, such as 3/5 = 0.6 with 2 of 5 left.
    if (GameManager::instance) GameManager::instance->UpdateEnemiesStatus();
    if (enemyControlList.empty()) ActiveNextWave();
}

// The progress counters and enemyControlList are not registered; Init sets the former and
// GenEnemies fills the latter.
void GameLevelData::describe(platform::Fields<GameLevelData>& f) {
    f.field("currentLevelType", &GameLevelData::currentLevelType);
    f.field("reward", &GameLevelData::reward);
    f.field("playerHP", &GameLevelData::playerHP);
    f.field("levelSegmentList", &GameLevelData::levelSegmentList);
    f.field("copters", &GameLevelData::copters);
    f.field("playerPathList", &GameLevelData::playerPathList);
    f.field("playerCar", &GameLevelData::playerCar);
}

RIDGELINE_COMPONENT(GameLevelData)

}  // namespace game
