// ModelAttach: the node's chain placed on the object.
#include "platform/render/ModelAttach.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ModelRenderer.h"

namespace platform {

// Keeps an object at a named node of a model that another object shows. check() refuses scene data
// whose reference or node name does not fit. At run time onStart() looks the node up, and place(),
// settle() and onLateUpdate() all reach placeAt(), which does the moving. placed_ is the pose last
// applied; owed_ is a pose noted but not applied yet, and counts only while owes_ is set.
void ModelAttach::check(const Json& c, CompileContext& ctx, const JsonPath& path) {
    if (!c.contains("model") || c["model"].is_null()) return;
    const JsonPath at = path.key("model");
    const auto [id, type] = refName(c["model"], at);
    const int oi = ctx.objectIndex(id, at);
    const auto model = ctx.modelOf(oi, ctx.componentIndex<ModelRenderer>(oi, type, at));
    if (!model) throw LoadError(at, "the ModelRenderer of \"" + id + "\" shows no model");
    const std::string name = c.contains("node") && c["node"].is_string() ? c["node"].get<std::string>() : std::string();
    if (model->findNode(name) < 0)
        throw LoadError(path.key("node"), "the model \"" + model->file + "\" has no node \"" + name + "\"");
}

void ModelAttach::onStart() {
    const ModelRenderer* r = model.get();
    nodeIndex_ = r && r->asset() ? r->asset()->findNode(node) : -1;
    place();
}

void ModelAttach::place() {
    if (const ModelRenderer* r = model.get()) placeAt(*r, r->poseSample());
}

void ModelAttach::placeAt(const ModelRenderer& r, const PoseSample& s) {
    if (!r.asset()) return;
    // Looked up again when the name was not found before, or when the index no longer fits the
    // asset's node list.
    if (nodeIndex_ < 0 || r.asset()->nodes.size() <= static_cast<std::size_t>(nodeIndex_)) nodeIndex_ = r.asset()->findNode(node);
    if (nodeIndex_ < 0) return;
    hasPlaced_ = true;
    placed_ = s;
    owes_ = false;
    glm::mat4 m = r.nodeMatrix(nodeIndex_, s);
    Transform& self = transform();
    const bool child = self.parent() == &r.transform();
    // A child inherits the model object's placement, so it takes the node's place in model space;
    // an object elsewhere needs it in the world.
    if (!child) m = r.transform().worldMatrix() * m;
    const Vec3 position(m[3]);
    // The columns are brought to unit length first, so that scale along the chain does not distort
    // the rotation.
    const Quat rotation = glm::normalize(glm::quat_cast(glm::mat3(glm::normalize(Vec3(m[0])), glm::normalize(Vec3(m[1])),
                                                                  glm::normalize(Vec3(m[2])))));
    if (child) {
        // A point at rest stays untouched, so that nothing that follows it sees a move.
        if (self.localPosition() != position) self.setLocalPosition(position);
        if (self.localRotation() != rotation) self.setLocalRotation(rotation);
    } else {
        self.setPosition(position);
        self.setRotation(rotation);
    }
}

void ModelAttach::settle() {
    if (!owes_) return;
    if (const ModelRenderer* r = model.get()) placeAt(*r, owed_);
    owes_ = false;
}

void ModelAttach::settleAbove(const Transform& t) {
    for (const Transform* at = &t; at; at = at->parent())
        if (ModelAttach* attach = at->object().getComponent<ModelAttach>()) attach->settle();
}

void ModelAttach::onLateUpdate() {
    const ModelRenderer* r = model.get();
    if (!r) return;
    // An object elsewhere in the tree must follow the model's moves even when the pose holds.
    const PoseSample s = r->poseSample();
    const bool child = transform().parent() == &r->transform();
    // The newest known pose is the one to compare with: when A is placed and B owed, a return to A
    // must replace B, which a test against placed_ would miss.
    if (hasPlaced_ && child && s == (owes_ ? owed_ : placed_)) return;
    // A child alone can wait, because the noted pose does not record where the model's object
    // stood.
    if (child && hasPlaced_ && engine().config().headless) {
        owed_ = s;
        owes_ = true;
        return;
    }
    placeAt(*r, s);
}

RIDGELINE_COMPONENT(ModelAttach)

}  // namespace platform
