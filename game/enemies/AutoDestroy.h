// AutoDestroy: removes a short-lived effect object 2 s after it starts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace game {

class AutoDestroy : public platform::Component {
public:
    static constexpr float kLifetime = 2;

    void onStart() override;

    static void describe(platform::Fields<AutoDestroy>&) {}
};

}  // namespace game
