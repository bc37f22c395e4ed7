// Draws the 3D part of a frame: the sun's shadow map, the sky, the meshes, figures and models,
// and the particles.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/ModelAsset.h"
#include "platform/render/Renderer.h"
#include "platform/render/SunShadow.h"
#include "platform/render/gl/GpuMeshes.h"
#include "platform/render/gl/GpuModels.h"
#include "platform/render/gl/RenderTargets.h"
#include "platform/render/gl/ShaderProgram.h"

namespace platform::gl {

struct View {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::mat4 viewProj{1};
    Vec3 position{0, 0, 0};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
};

// The side of the sun's shadow map in texels: a few centimetres each over the shadowed part of
// the view. Twice that costs a software GPU a frame's worth of milliseconds in clearing and
// filling alone.
inline constexpr int kShadowMapSize = 1024;

class SceneDrawer {
public:
    SceneDrawer();
    // Sorts this frame's surfaces and packs the models' joints, for the shadow and lit passes
    // that follow. The lists must outlive the frame's passes.
    void beginFrame(const std::vector<MeshDraw>& meshes, const std::vector<ModelDraw>& models);
    // The shadow map from the sun; leaves its framebuffer bound.
    void drawShadows(const SunShadow& shadow);
    void drawSky(const View& view, const EnvironmentSettings& env, Vec3 sunDir);
    // Opaque surfaces, then see-through ones blended. Answers how many meshes and model
    // primitives were drawn.
    int drawSurfaces(const View& view, const EnvironmentSettings& env, Vec3 sunDir, const SunShadow& shadow,
                     const std::vector<LightDraw>& lights);
    int modelsDrawn() const { return modelCount_; }
    // Returns the number of particles drawn.
    int drawParticles(const View& view, const std::vector<ParticleEffect*>& effects);
    // Stretches a scaled view's colour over the current viewport.
    void drawUpscaled(GLuint texture);

private:
    // One primitive of a model instance, ready to draw.
    struct ModelPart {
        const GpuPrimitive* primitive = nullptr;
        glm::mat4 model{1};     // unskinned: world * the node's matrix
        int jointOffset = -1;   // skinned: into jointRows_, in floats
        int jointCount = 0;
        Color color;
        GLuint texture = 0;
        bool castsShadow = true;
        Color rim{0, 0, 0, 0};
    };
    struct Passes {
        std::vector<const MeshDraw*> meshes;
        std::vector<const ModelPart*> parts;
    };

    void addModel(const ModelDraw& draw);
    void setLitFrame(ShaderProgram& p, const View& view, const EnvironmentSettings& env, Vec3 sunDir,
                     const SunShadow& shadow, const std::vector<LightDraw>& lights);
    void drawLit(const Passes& passes);
    void drawPart(ShaderProgram& p, const ModelPart& part);

    ShaderProgram lit_;       // the primitives: one colour
    ShaderProgram litModel_;  // models' unskinned meshes: textured
    ShaderProgram litSkinned_;
    ShaderProgram depth_;
    ShaderProgram depthSkinned_;
    ShaderProgram sky_;
    ShaderProgram particles_;
    ShaderProgram upscale_;
    GpuMeshes meshes_;
    GpuModels models_;
    ShadowMap shadowMap_;
    VertexArray emptyVao_;
    VertexArray particleVao_;
    Buffer particleVbo_;
    std::vector<float> particleData_;
    // This frame's surfaces.
    std::vector<ModelPart> parts_;
    std::vector<float> jointRows_;
    Passes opaque_, clear_;
    int modelCount_ = 0;
};

}  // namespace platform::gl
