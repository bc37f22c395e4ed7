// ModelRenderer: tints, the pose of the moment, and registration with the renderer.
#include "platform/render/ModelRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"

namespace platform {

// Turns a model path into what the renderer draws. Loading resolves the path to an asset and
// checks tint names, creation fills one colour per material, and enabling registers the component
// with the Renderer service. When a draw is asked for, poseSample() reduces the Animator's state
// to clips, times and weights, and nodeMatrices() turns that sample into matrices. The last pose
// is kept in mutable members, so const calls write state; nodeMatrix() reads that cache when the
// sample matches but never fills it.
ModelRef FieldCodec<ModelRef>::parse(const Json& j, CompileContext& ctx, const JsonPath& path) {
    if (j.is_null()) return {};
    if (!j.is_string()) throw LoadError(path, "expected a model path like \"models/Name\", got " + describeJson(j));
    const std::string resource = j.get<std::string>();
    return ModelRef{ctx.loadModel(resource, path), resource};
}

void ModelRenderer::check(const Json& c, CompileContext& ctx, const JsonPath& path) {
    if (!c.contains("tints")) return;
    const auto model = ctx.modelOf(ctx.current.first, ctx.current.second);
    // Even an empty tints list fails here, because names can't be looked up without a model.
    if (!model) throw LoadError(path.key("tints"), "tints need a model");
    const Json& tints = c["tints"];
    for (std::size_t i = 0; i < tints.size(); ++i) {
        const std::string name = tints[i].value("material", std::string());
        if (model->findMaterial(name) < 0)
            throw LoadError(path.key("tints").index(i).key("material"),
                            "the model \"" + model->file + "\" has no material \"" + name + "\"");
    }
}

const Animator* ModelRenderer::animator() const {
    // The search is repeated for as long as the reference is empty, so an Animator that appears
    // later is still picked up.
    if (!animator_) animator_ = Ref<Animator>(object().getComponent<Animator>());
    return animator_.get();
}

// Needs an asset, since a miss dereferences it; poseSample() checks that first.
const ModelClip* ModelRenderer::clipNamed(std::string_view name) const {
    // A fade reads two clips and states change seldom: the last two found are kept.
    const ModelAsset* m = asset();
    for (const ClipFound& f : found_)
        if (f.asset == m && f.name == name) return f.clip;
    const int c = m->findClip(name);
    // The slots are filled in turn (0, 1, 0, ...), so a miss overwrites the older entry. A name
    // without a clip is stored too, as null, and isn't searched for again while it stays in a
    // slot.
    ClipFound& slot = found_[nextFound_];
    nextFound_ = 1 - nextFound_;
    slot = {m, std::string(name), c < 0 ? nullptr : &m->clips[c]};
    return slot.clip;
}

PoseSample ModelRenderer::poseSample() const {
    PoseSample s;
    const ModelAsset* m = asset();
    const Animator* a = animator();
    if (!m || !a) return s;
    auto clipAt = [this](const Animator::Playback& st, float seconds, float& time) -> const ModelClip* {
        const ModelClip* clip = clipNamed(st.clip);
        if (clip) time = clipTime(*clip, seconds * st.speed, st.loop);
        return clip;
    };
    s.clip = clipAt(a->playbackOf(a->state()), a->timeInState(), s.time);
    s.weight = a->fadeWeight();
    if (s.clip && s.weight < 1) s.from = clipAt(a->playbackOf(a->previousState()), a->timeInPrevious(), s.fromTime);
    // With nothing to fade from, the current clip has to count in full: a fade weight of 0.4
    // becomes 1.
    if (!s.from) {
        s.weight = 1;
        s.fromTime = 0;
    }
    if (!a->overlayState().empty()) {
        s.overlay = clipAt(a->playbackOf(a->overlayState()), a->timeInOverlay(), s.overlayTime);
        s.overlayWeight = s.overlay ? a->overlayWeight() : 0;
        if (!s.overlay) s.overlayTime = 0;
    }
    return s;
}

const std::vector<glm::mat4>& ModelRenderer::nodeMatrices() const {
    const ModelAsset* m = asset();
    if (!m) {
        matrices_.clear();
        return matrices_;
    }
    const PoseSample s = poseSample();
    // The size test also catches matrices_ having been emptied while there was no asset.
    if (hasPose_ && s == posed_ && matrices_.size() == m->nodes.size()) return matrices_;
    samplePose(*m, s, pose_);
    modelMatrices(*m, pose_, matrices_);
    posed_ = s;
    hasPose_ = true;
    return matrices_;
}

glm::mat4 ModelRenderer::nodeMatrix(int node) const { return nodeMatrix(node, poseSample()); }

glm::mat4 ModelRenderer::nodeMatrix(int node, const PoseSample& s) const {
    const ModelAsset* m = asset();
    // An index outside the model, such as -1, gives the identity, which is the model's own origin.
    if (!m || node < 0 || static_cast<std::size_t>(node) >= m->nodes.size()) return glm::mat4(1);
    if (hasPose_ && s == posed_ && matrices_.size() == m->nodes.size()) return matrices_[node];
    return sampleNodeMatrix(*m, s, node);
}

ModelDraw ModelRenderer::draw() const {
    ModelDraw d;
    d.asset = asset();
    d.world = transform().worldMatrix();
    // The draw points into this component, so it must not outlive it, and a later nodeMatrices()
    // or showFlat() changes what it shows.
    d.nodeMatrices = &nodeMatrices();
    d.materialColors = &colors_;
    d.castsShadow = castsShadow;
    d.rim = rim;
    return d;
}

void ModelRenderer::onCreate() { showFlat(std::nullopt); }

void ModelRenderer::showFlat(std::optional<Color> color) {
    colors_.clear();
    const ModelAsset* m = asset();
    if (!m) return;
    // Pushed in material order, so that findMaterial()'s index also fits colors_. When two tints
    // name one material, the later one wins.
    for (const ModelMaterial& mat : m->materials) colors_.push_back(color ? *color : mat.baseColor);
    if (color) return;
    for (const MaterialTint& t : tints)
        if (const int i = m->findMaterial(t.material); i >= 0) colors_[i] = t.color;
}

void ModelRenderer::onEnable() { engine().service<Renderer>().add(*this); }
void ModelRenderer::onDisable() { engine().service<Renderer>().remove(*this); }

RIDGELINE_COMPONENT(ModelRenderer)

}  // namespace platform
