// Reading a material from a file.
#include "platform/render/Material.h"

namespace platform {

// Maps JSON null to no material, rejects anything else that is not an object, and otherwise
// compiles the object's fields into a setter that is run at once on a new Material.
std::shared_ptr<Material> FieldCodec<std::shared_ptr<Material>>::parse(const Json& j, CompileContext& ctx,
                                                                        const JsonPath& path) {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) throw LoadError(path, "expected a material {\"color\": ...} or null, got " + describeJson(j));
    auto m = std::make_shared<Material>();
    const Setter<Material> set = compileRecord<Material>(j, ctx, path);
    set(*m, BuildContext{});
    return m;
}

}  // namespace platform
