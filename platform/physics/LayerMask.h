// A layer mask as a field of a scene file: a number (the mask's bits, e.g. -5 for every layer
// but layer 2) or a list of layer numbers ([0, 8, 9]).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Fields.h"
#include "platform/physics/Layers.h"

namespace platform {

struct LayerMask {
    std::uint32_t bits = kDefaultRaycastMask;

    constexpr bool contains(int layer) const { return (bits & layerBit(layer)) != 0; }
    constexpr operator std::uint32_t() const { return bits; }
};

template <>
struct FieldCodec<LayerMask> {
    static LayerMask parse(const Json& j, CompileContext& ctx, const JsonPath& path);
};

}  // namespace platform
