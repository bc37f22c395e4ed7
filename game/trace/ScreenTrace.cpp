// What the screen shows and the speakers play, as trace lines.
#include "game/trace/ScreenTrace.h"

#include <nlohmann/json.hpp>

#include "game/trace/Trace.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"

namespace game {

// Reports sounds, UI switches and label texts as trace lines. Sounds arrive through an observer
// set on the audio service here, while UI objects are compared in the Physics phase with what the
// two maps remember by object path. Only a difference there becomes a line, and a loaded scene
// empties both maps. The observer holds the engine by reference, so the engine must outlive it.
ScreenTrace::ScreenTrace(platform::Engine& engine) {
    engine.service<platform::Audio>().setPlayObserver(
        [&engine](std::string_view clip, const platform::Vec3* at, const platform::SceneObject* source) {
            traceLine(engine, "sound", [&] {
                return nlohmann::json{{"clip", clip},
                                      {"source", tracePath(source)},
                                      {"at", at ? nlohmann::json{at->x, at->y, at->z} : nlohmann::json(nullptr)}};
            });
        });
}

void ScreenTrace::onPhase(platform::FramePhase phase, platform::Engine& engine) {
    if (phase == platform::FramePhase::SceneLoaded) {
        // A new scene: everything in view is new again.
        uiActive_.clear();
        shown_.clear();
        return;
    }
    if (phase != platform::FramePhase::Physics) return;  // after the frame's late updates
    const bool ui = traceWanted(engine, "ui");
    const bool labels = traceWanted(engine, "label");
    if (ui || labels) TraceUiObjects(engine, ui, labels);
}

void ScreenTrace::TraceUiObjects(platform::Engine& engine, bool ui, bool labels) {
    for (platform::SceneObject* o : engine.scene().objects()) {
        if (o->destroyed() || !o->getComponent<platform::UiRect>()) continue;
        const std::string path = tracePath(*o);
        if (ui) {
            // The first sight of a path stores its flag without a line, and only a later flip
            // writes one. An object first seen off and then switched on gives a single line, with
            // shown true.
            const auto [it, first] = uiActive_.try_emplace(path, o->activeSelf());
            if (!first && it->second != o->activeSelf()) {
                it->second = o->activeSelf();
                traceLine(engine, "ui", [&] { return nlohmann::json{{"path", path}, {"shown", o->activeSelf()}}; });
            }
        }
        if (!labels) continue;
        const platform::Label* label = o->getComponent<platform::Label>();
        if (!label) continue;
        if (!o->activeInHierarchy()) {
            // Forgetting a hidden label makes its return count as new: one showing "5" that hides
            // and comes back with "5" is written twice.
            shown_.erase(path);
            continue;
        }
        const auto it = shown_.find(path);
        if (it != shown_.end() && it->second == label->text) continue;
        shown_[path] = label->text;
        traceLine(engine, "label", [&] { return nlohmann::json{{"path", path}, {"text", label->text}}; });
    }
}

}  // namespace game
