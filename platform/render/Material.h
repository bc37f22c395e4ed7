// Material: what a mesh renderer's surface looks like. Only a colour for now: the look is flat
// shaded, lit by the scene's sun and ambient light.
#pragma once

#include <memory>

#include "platform/core/Fields.h"
#include "platform/math/Color.h"

namespace platform {

class Material {
public:
    Color color{1, 1, 1, 1};

    Material() = default;
    explicit Material(Color c) : color(c) {}
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    static void describe(Fields<Material>& f) { f.field("color", &Material::color); }
};

// In files: {"color": "#rrggbb"}, or null for no material.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static std::shared_ptr<Material> parse(const Json& j, CompileContext& ctx, const JsonPath& path);
};

}  // namespace platform
