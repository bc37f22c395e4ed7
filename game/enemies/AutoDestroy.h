// AutoDestroy: removes a short-lived effect object `seconds` (2 unless it says) after it starts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace game {

class AutoDestroy : public platform::Component {
public:
    static constexpr float kLifetime = 2;

    float seconds = kLifetime;

    void onStart() override;

    static void describe(platform::Fields<AutoDestroy>& f) { f.field("seconds", &AutoDestroy::seconds); }
};

}  // namespace game
