// ModelAttach: the node's chain placed on the object.
#include "platform/render/ModelAttach.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ModelRenderer.h"

namespace platform {

void ModelAttach::onStart() {
    const ModelRenderer* r = model.get();
    nodeIndex_ = r && r->asset() ? r->asset()->findNode(node) : -1;
    place();
}

void ModelAttach::place() {
    const ModelRenderer* r = model.get();
    if (!r || !r->asset()) return;
    if (nodeIndex_ < 0 || r->asset()->nodes.size() <= static_cast<std::size_t>(nodeIndex_)) nodeIndex_ = r->asset()->findNode(node);
    if (nodeIndex_ < 0) return;
    const PoseSample s = r->poseSample();
    hasPlaced_ = true;
    placed_ = s;
    glm::mat4 m = r->nodeMatrix(nodeIndex_);
    Transform& self = transform();
    if (self.parent() != &r->transform()) m = r->transform().worldMatrix() * m;
    const Vec3 position(m[3]);
    const Quat rotation = glm::normalize(glm::quat_cast(glm::mat3(glm::normalize(Vec3(m[0])), glm::normalize(Vec3(m[1])),
                                                                  glm::normalize(Vec3(m[2])))));
    if (self.parent() == &r->transform()) {
        // A point at rest stays untouched, so that nothing that follows it sees a move.
        if (self.localPosition() != position) self.setLocalPosition(position);
        if (self.localRotation() != rotation) self.setLocalRotation(rotation);
    } else {
        self.setPosition(position);
        self.setRotation(rotation);
    }
}

void ModelAttach::onLateUpdate() {
    const ModelRenderer* r = model.get();
    if (!r) return;
    // An object in another's hierarchy moves with it even when the pose holds still.
    if (hasPlaced_ && transform().parent() == &r->transform() && r->poseSample() == placed_) return;
    place();
}

RIDGELINE_COMPONENT(ModelAttach)

}  // namespace platform
