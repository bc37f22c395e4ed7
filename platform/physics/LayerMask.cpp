// Reading layer masks from scene files.
#include "platform/physics/LayerMask.h"

#include <cstdint>

namespace platform {

LayerMask FieldCodec<LayerMask>::parse(const Json& j, CompileContext& ctx, const JsonPath& path) {
    if (j.is_number_integer()) {
        const std::int64_t v = j.get<std::int64_t>();
        // Both spellings of a 32-bit mask are accepted: -1 and 4294967295 give the same bits.
        if (v < INT32_MIN || v > UINT32_MAX) {
            throw LoadError(path, "expected a layer mask of 32 bits, got " + describeJson(j));
        }
        return LayerMask{static_cast<std::uint32_t>(v)};
    }
    if (j.is_array()) {
        // Starts from no layers rather than the default mask, so an empty list selects nothing.
        // Repeated layers do no harm, and [0, 8, 9] gives 1 + 256 + 512 = 769.
        LayerMask mask{0};
        for (std::size_t i = 0; i < j.size(); ++i) {
            const int layer = FieldCodec<int>::parse(j[i], ctx, path.index(i));
            if (layer < 0 || layer > 31) {
                throw LoadError(path.index(i), "expected a layer from 0 to 31");
            }
            mask.bits |= layerBit(layer);
        }
        return mask;
    }
    throw LoadError(path, "expected a layer mask (a number or a list of layers), got " + describeJson(j));
}

}  // namespace platform
