/*
 * Keeps one process-wide device kind, Desktop until set, in an atomic for cross-thread use.
 */
#include "platform/core/Device.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<DeviceKind> kind{DeviceKind::Desktop};
}

DeviceKind deviceKind() { return kind.load(); }
void setDeviceKind(DeviceKind k) { kind.store(k); }

}  // namespace platform
