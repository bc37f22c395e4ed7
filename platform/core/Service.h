// Engine services (physics, navigation, rendering, UI, audio, input, tweens) hook into fixed
// points of the frame through these phases.
#pragma once

namespace platform {

class Engine;

enum class FramePhase {
    Input,         // backends sample input
    BeforeUpdate,  // after the first-frame hooks, before the per-frame hooks
    AfterUpdate,   // after per-frame hooks and routines, before after-update hooks
    Physics,       // after the after-update hooks: trigger contacts
    Render,        // after the GUI hooks: draw the scene, the canvas and the queued GUI draws
    EndOfFrame,    // after destructions and a pending scene load
    SceneLoaded,   // a scene file was just built (bake navigation, lay out the UI ...)
};

class Service {
public:
    virtual ~Service() = default;
    virtual void onPhase(FramePhase /*phase*/, Engine& /*engine*/) {}
};

}  // namespace platform
