// The trace's view of what the player sees and hears: at the end of every frame, when someone
// wants them, "ui" (a UI object switched on or off) and "label" (a label that came into view or
// whose shown text changed); and "sound" for every sound played. It only looks; nothing reads back.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/core/Service.h"

namespace game {

class ScreenTrace : public platform::Service {
public:
    explicit ScreenTrace(platform::Engine& engine);
    void onPhase(platform::FramePhase phase, platform::Engine& engine) override;

private:
    void TraceUiObjects(platform::Engine& engine, bool ui, bool labels);

    std::unordered_map<std::string, bool> uiActive_;      // by path: the object's own flag
    std::unordered_map<std::string, std::string> shown_;  // by path: text of a label in view
};

}  // namespace game
