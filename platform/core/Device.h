// What the platform reports about the machine the game runs on. A desktop build reports Desktop,
// unless a JVM with the native SDK's Java side stands in for a phone's runtime (the executable's
// --native-sdk jvm), when it reports Android; tests set what they need.
#pragma once

namespace platform {

enum class DeviceKind { Desktop, Android, IPhone };

DeviceKind deviceKind();
void setDeviceKind(DeviceKind kind);

}  // namespace platform
