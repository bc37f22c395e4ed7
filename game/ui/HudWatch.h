// Raises the "hud" event at the end of every frame in which what the HUD shows changed.
#pragma once

#include <optional>

#include "game/trace/Events.h"
#include "platform/core/Service.h"

namespace game {

class HudWatch : public platform::Service {
public:
    explicit HudWatch(platform::Engine&) {}
    void onPhase(platform::FramePhase phase, platform::Engine& engine) override;

private:
    std::optional<events::Hud> shown_;  // what was last raised in this scene
};

}  // namespace game
