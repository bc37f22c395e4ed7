// The trace's view of the screen: at the end of every frame, when someone wants them, the "hud"
// event (what the HUD shows, on change), "label" (a label that came into view or whose shown
// text changed) and "ui" (a UI object switched on or off). It only looks; nothing reads back.
#pragma once

#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/Service.h"

namespace game {

class UiTrace : public platform::Service {
public:
    explicit UiTrace(platform::Engine&) {}
    void onPhase(platform::FramePhase phase, platform::Engine& engine) override;

private:
    void TraceHud(platform::Engine& engine);
    void TraceUiObjects(platform::Engine& engine, bool ui, bool labels);

    nlohmann::json hud_;                                  // the last "hud" written
    std::unordered_map<std::string, bool> uiActive_;      // by path: the object's own flag
    std::unordered_map<std::string, std::string> shown_;  // by path: text of a label in view
};

}  // namespace game
