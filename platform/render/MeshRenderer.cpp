// MeshRenderer registers with the renderer while it is live.
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace platform {

void MeshRenderer::onCreate() {
    // Objects made from one template must not share a material: changing one's colour would
    // change them all.
    if (material_) material_ = material_->clone();
}

void MeshRenderer::onEnable() { engine().service<Renderer>().add(*this); }
void MeshRenderer::onDisable() { engine().service<Renderer>().remove(*this); }

RIDGELINE_COMPONENT(MeshRenderer)

}  // namespace platform
