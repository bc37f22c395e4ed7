// ModelRenderer: shows a model file with its object's transform, its materials tinted by name
// (`{"material": "Uniform", "color": "#a03a26"}`), posed by the clips its object's Animator plays.
// The pose is worked out only when asked: by the renderer for each drawn frame, and by attach
// points for their node's chain alone, so headless runs pose nothing they do not read.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/ModelAsset.h"
#include "platform/render/ModelPose.h"

namespace platform {

class Animator;

// A loaded model file, named by resource path ("models/Soldier").
struct ModelRef {
    std::shared_ptr<const ModelAsset> asset;
    std::string path;
    explicit operator bool() const { return asset != nullptr; }
};

template <>
struct FieldCodec<ModelRef> {
    static ModelRef parse(const Json& j, CompileContext& ctx, const JsonPath& path);
};

struct MaterialTint {
    std::string material;
    Color color{1, 1, 1, 1};
    static void describe(Fields<MaterialTint>& f) {
        f.field("material", &MaterialTint::material);
        f.field("color", &MaterialTint::color);
    }
};

class ModelRenderer : public Component {
public:
    ModelRef model;
    std::vector<MaterialTint> tints;  // replace the base colour of the materials they name
    bool castsShadow = true;
    // Light on the outline (faces seen edge-on) in this colour, unlit by the scene, so that a figure
    // reads against dark ground; none by default.
    Color rim{0, 0, 0, 0};

    const ModelAsset* asset() const { return model.asset.get(); }
    // The moment of animation the pose shows now: the Animator's state's clip at its time, fading
    // in over the last state's (the rest pose without an Animator or a clip of that name).
    PoseSample poseSample() const;
    // Every node's matrix in the model's space for the current pose, worked out at most once for
    // each moment of animation.
    const std::vector<glm::mat4>& nodeMatrices() const;
    // One node's matrix in the model's space for the current pose, from its chain alone.
    glm::mat4 nodeMatrix(int node) const;
    // The same at a moment already asked for with poseSample().
    glm::mat4 nodeMatrix(int node, const PoseSample& sample) const;
    // One colour per material, tints applied.
    const std::vector<Color>& materialColors() const { return colors_; }
    // Every material in one colour (a hit's flash), or with no colour given the tinted ones again.
    void showFlat(std::optional<Color> color);
    // This frame's draw of the model, posed now.
    ModelDraw draw() const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<ModelRenderer>& f) {
        f.field("model", &ModelRenderer::model);
        f.field("tints", &ModelRenderer::tints);
        f.field("castsShadow", &ModelRenderer::castsShadow);
        f.field("rim", &ModelRenderer::rim);
        f.check(&ModelRenderer::check);
    }
    // A file's tints must name materials of the model.
    static void check(const Json& component, CompileContext& ctx, const JsonPath& path);

private:
    const Animator* animator() const;
    const ModelClip* clipNamed(std::string_view name) const;

    struct ClipFound {
        const ModelAsset* asset = nullptr;
        std::string name;
        const ModelClip* clip = nullptr;
    };
    mutable std::array<ClipFound, 2> found_;
    mutable int nextFound_ = 0;
    mutable Ref<Animator> animator_;
    std::vector<Color> colors_;
    mutable std::vector<glm::mat4> matrices_;
    mutable ModelPose pose_;
    mutable PoseSample posed_;  // the moment matrices_ show
    mutable bool hasPose_ = false;
};

}  // namespace platform
