// The motor a test put in place, else the device's own.
#include "platform/core/Vibration.h"

#include <optional>

#ifdef __EMSCRIPTEN__
#include "platform/core/web/PageBridge.h"
#endif

namespace platform {
namespace {

// Two levels of empty: no optional means the device's own motor, while an optional holding an
// empty function means a device without one.
std::optional<std::function<void(int)>>& testMotor() {
    static std::optional<std::function<void(int)>> motor;
    return motor;
}

}  // namespace

bool deviceCanVibrate() {
    if (testMotor()) return static_cast<bool>(*testMotor());
#ifdef __EMSCRIPTEN__
    return ridgeline_page_can_vibrate() != 0;
#else
    return false;
#endif
}

void vibrateDevice(int milliseconds) {
    if (testMotor()) {
        // An empty test motor does nothing here, and the device's own is still not reached.
        if (*testMotor()) (*testMotor())(milliseconds);
        return;
    }
#ifdef __EMSCRIPTEN__
    ridgeline_page_vibrate(milliseconds);
#else
    (void)milliseconds;
#endif
}

void setVibrationMotor(std::function<void(int)> motor) { testMotor() = std::move(motor); }

// Clears the optional itself, unlike setting an empty function.
void resetVibrationMotor() { testMotor().reset(); }

}  // namespace platform
