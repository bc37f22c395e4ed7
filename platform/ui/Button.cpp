// Button: runs the bound operation.
#include "platform/ui/Button.h"

namespace platform {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled() || !action) return false;
    return action();
}

RIDGELINE_COMPONENT(Button)

}  // namespace platform
