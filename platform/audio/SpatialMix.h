// How loud and how far left or right a sound at a point is heard from the listener: full volume
// within 1 m, falling off as 1/distance beyond, silent past 500 m; panned by the side of the
// listener it is on.
#pragma once

#include "platform/math/Math.h"

namespace platform {

struct Listener {
    Vec3 position{0, 0, 0};
    Vec3 right{1, 0, 0};
};

struct SpatialMix {
    float gain = 1;  // volume times distance fall-off; may exceed 1 (the backend clamps)
    float pan = 0;   // -1 full left .. 1 full right
};

inline constexpr float kFullVolumeDistance = 1;
inline constexpr float kSilentDistance = 500;

SpatialMix spatialMix(Vec3 source, const Listener& listener, float volume);

// Left and right channel levels 0..1 for a pan: the centre keeps both at full level.
struct ChannelLevels {
    float left = 1, right = 1;
};
ChannelLevels channelLevels(float pan);

}  // namespace platform
