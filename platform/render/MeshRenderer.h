// MeshRenderer: draws one generated primitive mesh with the object's transform. With a material
// it draws in the material's colour; without one (taken away with setMaterial(nullptr)) it draws
// plain in its own `color`, until a material is given back.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/PrimitiveMesh.h"

namespace platform {

class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Color color{1, 1, 1, 1};  // drawn with when there is no material

    // This renderer's own material (a file's material is copied per renderer at creation).
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
    // The colour it draws with now.
    Color drawColor() const { return material_ ? material_->color : color; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<MeshRenderer>& f) {
        f.field("mesh", &MeshRenderer::mesh);
        f.field("material", &MeshRenderer::material_);
        f.field("color", &MeshRenderer::color);
    }

private:
    std::shared_ptr<Material> material_ = std::make_shared<Material>();
};

}  // namespace platform
