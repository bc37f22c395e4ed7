// EnemyBase registers as a component of its own: a level's enemy templates can carry it while an
// enemy kind has no behaviour yet.
#include "game/enemies/EnemyBase.h"

#include "game/enemies/BaseHealth.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/trace/EventBus.h"
#include "platform/core/Engine.h"

namespace game {

bool EnemyBase::Alive() const {
    if (currentState == ENEMY_STATE::Die || !object().activeInHierarchy()) return false;
    const BaseHealth* health = object().getComponentInChildren<BaseHealth>(true);
    return !health || !health->dead;
}

void EnemyBase::LeaveLevel() {
    const GameManager* gm = GameManager::instance;
    if (GameLevelData* level = gm ? gm->levelData.get() : nullptr) level->EnemyDied(*this);
}

namespace {

// The last enemy number given out in this engine.
class EnemyNumbers : public platform::Service {
public:
    explicit EnemyNumbers(platform::Engine&) {}
    int last = 0;
};

}  // namespace

int EnemyBase::TraceId() {
    if (traceId_ == 0) traceId_ = ++engine().service<EnemyNumbers>().last;
    return traceId_;
}

void EnemyBase::onLateUpdate() {
    if (currentState == tracedState_) return;
    const ENEMY_STATE from = tracedState_;
    tracedState_ = currentState;
    const platform::Transform* point = TracePatrolPoint();
    raise(engine(), events::EnemyState{TraceId(), platform::enumName(currentType), platform::enumName(from),
                                       platform::enumName(currentState), TraceAnimation(),
                                       point ? &point->object() : nullptr});
}

void EnemyBase::describe(platform::Fields<EnemyBase>& f) { describeBase(f); }

RIDGELINE_COMPONENT(EnemyBase)

}  // namespace game
