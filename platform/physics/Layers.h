// Layer numbers and masks. An object's layer (0..31) is one bit of a 32-bit mask; queries take a
// mask of the layers they look at.
#pragma once

#include <cstdint>

namespace platform {

namespace Layers {
inline constexpr int kDefault = 0;
// Colliders that rays with the default mask pass through (they still take part in overlaps
// and trigger contacts).
inline constexpr int kIgnoreRaycast = 2;
}  // namespace Layers

constexpr std::uint32_t layerBit(int layer) {
    return (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
}

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr std::uint32_t kNoLayers = 0u;
inline constexpr std::uint32_t kDefaultRaycastMask = kAllLayers & ~layerBit(Layers::kIgnoreRaycast);

}  // namespace platform
