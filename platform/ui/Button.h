// Button: runs its bound operation when the primary pointer goes down and comes up over it.
// The UI system finds the button under the pointer (the top-most element hit, or the nearest
// button above it in the hierarchy, so a label on a button does not swallow its press).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class Button : public Component {
public:
    OperationRef action;       // {"target": "#id/Type", "op": "Name"}, checked when the file loads
    bool interactable = true;

    // Runs the action now, when the button is interactable and live; true when it ran.
    bool click();
    // Between a press on this button and its release (for the renderer's pressed tint).
    bool pressed() const { return pressed_; }

    void onDisable() override { pressed_ = false; }

    static void describe(Fields<Button>& f) {
        f.required("action", &Button::action);
        f.field("interactable", &Button::interactable);
    }

private:
    friend class UiSystem;
    bool pressed_ = false;
};

}  // namespace platform
