// EnemyPoint: a patrol point of a wave; isTargeted says an enemy has taken it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace game {

class EnemyPoint : public platform::Component {
public:
    bool isTargeted = false;

    void onCreate() override { isTargeted = false; }

    static void describe(platform::Fields<EnemyPoint>& f) { f.field("isTargeted", &EnemyPoint::isTargeted); }
};

}  // namespace game
