// The device's vibration motor: a phone's page has one (navigator.vibrate, through the page's
// bridge); a desktop has none. Tests put a motor of their own in place.
#pragma once

#include <functional>

namespace platform {

bool deviceCanVibrate();
// Runs the motor for that long; nothing where there is none.
void vibrateDevice(int milliseconds);
// `motor` replaces the device's own; an empty one leaves the device without a motor. Only for
// tests: call resetVibrationMotor() after.
void setVibrationMotor(std::function<void(int milliseconds)> motor);
void resetVibrationMotor();

}  // namespace platform
