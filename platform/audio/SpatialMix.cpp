// Distance fall-off and panning of sounds placed in the world.
#include "platform/audio/SpatialMix.h"

#include <algorithm>

namespace platform {

namespace {
// Never pan all the way: a sound hard in one ear sounds broken on a phone speaker pair.
constexpr float kPanWidth = 0.8f;
}  // namespace

SpatialMix spatialMix(Vec3 source, const Listener& listener, float volume) {
    const Vec3 toSource = source - listener.position;
    const float distance = glm::length(toSource);
    SpatialMix m;
    if (distance > kSilentDistance) {
        m.gain = 0;
    } else {
        m.gain = volume * (distance <= kFullVolumeDistance ? 1.0f : kFullVolumeDistance / distance);
    }
    const float rightLength = glm::length(listener.right);
    if (distance > 1e-4f && rightLength > 1e-6f)
        m.pan = std::clamp(glm::dot(toSource / distance, listener.right / rightLength), -1.0f, 1.0f) * kPanWidth;
    return m;
}

ChannelLevels channelLevels(float pan) {
    const float p = std::clamp(pan, -1.0f, 1.0f);
    return {p > 0 ? 1 - p : 1.0f, p < 0 ? 1 + p : 1.0f};
}

}  // namespace platform
