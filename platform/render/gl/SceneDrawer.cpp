// The 3D passes. The shadow map first (every opaque caster, from the sun); then opaque surfaces,
// then see-through ones with blending; particles last, without depth writes, added or blended
// per effect.
#include "platform/render/gl/SceneDrawer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/JointPalette.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/gl/Shaders.h"

namespace platform::gl {
namespace {

// Sorts a frame's meshes and models into opaque and see-through lists, then draws them in separate
// passes. beginFrame() must come first, because the shadow and surface passes both read its lists;
// drawShadows() must come before drawSurfaces(), which samples the map it fills. The lists hold
// pointers into the caller's mesh vector and into parts_, so neither may change until those passes
// are done. The shadow pass leaves its own framebuffer and viewport set, so the caller has to
// select the view's target before drawing the sky or surfaces.
void setVec3(ShaderProgram& p, const char* name, Vec3 v) { glUniform3f(p.uniform(name), v.x, v.y, v.z); }
void setColor3(ShaderProgram& p, const char* name, Color c) { glUniform3f(p.uniform(name), c.r, c.g, c.b); }
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// The margin lets an alpha a rounding error below 1 stay opaque: 0.9995 is drawn without blending,
// 0.99 is blended.
bool seeThrough(Color c) { return c.a < 0.999f; }

constexpr int kParticleFloats = 10;  // centre 3, corner 2, size 1, colour 4
constexpr GLenum kBaseTextureUnit = GL_TEXTURE0;
constexpr GLenum kShadowUnit = GL_TEXTURE1;
// Joint rows are uploaded straight into a shader array of this length, so both sides have to
// change together.
static_assert(ModelSkin::kMaxJoints == 64, "the skinning shaders declare 64 joints");

// Depth slope bias in the shadow pass (factor, units): with the lookup's normal offset it keeps
// lit faces clear of acne while contact shadows stay under their casters.
constexpr float kSlopeBias = 1.5f, kConstantBias = 2.0f;
constexpr float kNormalOffsetTexels = 1.5f;
constexpr float kShadowFadeFrom = 0.8f;  // of the shadow distance

// Clip space (-1..1) to the map's texture coordinates and depth (0..1).
const glm::mat4 kToTexture{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};

// The variant strings are temporaries that live until the constructor call ends, long enough for
// the pointers passed to it.
ShaderProgram variantProgram(const char* name, const char* vertex, const char* fragment, bool skinned, bool textured) {
    return ShaderProgram(name, shaders::variant(vertex, skinned, textured).c_str(),
                         shaders::variant(fragment, skinned, textured).c_str());
}

}  // namespace

SceneDrawer::SceneDrawer()
    : lit_(variantProgram("lit", shaders::kLitVertex, shaders::kLitFragment, false, false)),
      litModel_(variantProgram("lit model", shaders::kLitVertex, shaders::kLitFragment, false, true)),
      litSkinned_(variantProgram("lit skinned", shaders::kLitVertex, shaders::kLitFragment, true, true)),
      depth_(variantProgram("depth", shaders::kDepthVertex, shaders::kDepthFragment, false, false)),
      depthSkinned_(variantProgram("depth skinned", shaders::kDepthVertex, shaders::kDepthFragment, true, false)),
      sky_("sky", shaders::kSkyVertex, shaders::kSkyFragment),
      particles_("particles", shaders::kParticleVertex, shaders::kParticleFragment),
      upscale_("upscale", shaders::kUpscaleVertex, shaders::kUpscaleFragment),
      shadowMap_(kShadowMapSize),
      emptyVao_(makeVertexArray()),
      particleVao_(makeVertexArray()),
      particleVbo_(makeBuffer()) {
    // Sampler units are stored in each program and keep their value, so setting them once is
    // enough. They must agree with the texture units the passes bind: 0 for the base texture, 1
    // for the shadow map.
    for (ShaderProgram* p : {&lit_, &litModel_, &litSkinned_}) {
        p->use();
        glUniform1i(p->uniform("uBaseTexture"), 0);
        glUniform1i(p->uniform("uShadowMap"), 1);
    }
    upscale_.use();
    glUniform1i(upscale_.uniform("uView"), 0);
    glBindVertexArray(particleVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_.get());
    const GLsizei stride = kParticleFloats * sizeof(float);
    // The sizes add up to kParticleFloats and follow the order in which drawParticles() writes the
    // values. With 4-byte floats the offsets come to 0, 12, 20 and 24 in a stride of 40.
    const int sizes[] = {3, 2, 1, 4};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<std::size_t>(sizes[i]) * sizeof(float);
    }
    glBindVertexArray(0);
}

// Rebuilds the lists from nothing, so no pointer from the last frame survives. A surface with zero
// alpha enters neither list, and one with partial alpha goes to clear_, which the shadow pass does
// not read, so it casts no shadow.
void SceneDrawer::beginFrame(const std::vector<MeshDraw>& meshes, const std::vector<ModelDraw>& models) {
    parts_.clear();
    jointRows_.clear();
    modelCount_ = 0;
    // All models are expanded before any pointer into parts_ is taken, because each push_back may
    // move the vector's contents.
    for (const ModelDraw& d : models) addModel(d);
    for (Passes* p : {&opaque_, &clear_}) {
        p->meshes.clear();
        p->parts.clear();
    }
    for (const MeshDraw& d : meshes)
        if (d.color.a > 0.0f) (seeThrough(d.color) ? clear_ : opaque_).meshes.push_back(&d);
    for (const ModelPart& p : parts_)
        if (p.color.a > 0.0f) (seeThrough(p.color) ? clear_ : opaque_).parts.push_back(&p);
}

// Flattens one model into parts, one for each primitive of each node that has a mesh, with its
// placement, colour and texture already resolved. The passes then need nothing from the asset
// itself.
void SceneDrawer::addModel(const ModelDraw& draw) {
    // Nodes index the pose directly, so a pose with fewer matrices than the asset has nodes skips
    // the whole model.
    if (!draw.asset || !draw.nodeMatrices || draw.nodeMatrices->size() < draw.asset->nodes.size()) return;
    const ModelAsset& asset = *draw.asset;
    const GpuModel& gpu = models_.get(asset);
    std::vector<float> rows;
    bool drawn = false;
    for (std::size_t n = 0; n < asset.nodes.size(); ++n) {
        const ModelNode& node = asset.nodes[n];
        // Nodes that carry no mesh have a negative index, and an index past the uploaded meshes is
        // passed over too.
        if (node.mesh < 0 || node.mesh >= static_cast<int>(gpu.meshes.size())) continue;
        ModelPart base;
        base.castsShadow = draw.castsShadow;
        base.rim = draw.rim;
        if (node.skin >= 0) {
            // A skin whose joints cannot be packed drops this node only; the model's other nodes
            // are still drawn.
            if (!packJointRows(draw, node.skin, rows)) continue;
            // An offset in floats, not joints, and not a pointer, since jointRows_ may move as it
            // grows. At 12 floats a joint, a skin stored after one of 20 joints starts at 240.
            base.jointOffset = static_cast<int>(jointRows_.size());
            base.jointCount = static_cast<int>(rows.size()) / kJointRowFloats;
            jointRows_.insert(jointRows_.end(), rows.begin(), rows.end());
        } else {
            // Only unskinned parts get a matrix here; for skinned ones drawPart() sends the joint
            // rows instead.
            base.model = draw.world * (*draw.nodeMatrices)[n];
        }
        for (const GpuPrimitive& prim : gpu.meshes[static_cast<std::size_t>(node.mesh)]) {
            ModelPart part = base;
            part.primitive = &prim;
            part.texture = models_.white();
            // A material of -1 turns into a huge number here, which is why the sign is tested
            // before the index is used. Without a valid material the part keeps its default colour
            // and the white texture.
            const auto m = static_cast<std::size_t>(prim.material);
            if (prim.material >= 0 && m < asset.materials.size()) {
                const ModelMaterial& mat = asset.materials[m];
                // The draw's own colours win over the asset's, material by material: with two
                // colours given, material 2 falls back to its base colour.
                part.color = draw.materialColors && m < draw.materialColors->size() ? (*draw.materialColors)[m]
                                                                                     : mat.baseColor;
                const auto t = static_cast<std::size_t>(mat.baseColorTexture);
                if (mat.baseColorTexture >= 0 && t < gpu.textures.size()) part.texture = gpu.textures[t].get();
            }
            parts_.push_back(part);
            drawn = true;
        }
    }
    // Counts models that produced at least one part, whatever the number of parts or their alpha.
    if (drawn) ++modelCount_;
}

// Renders the opaque casters' depths as seen from the sun. Unskinned geometry goes first and
// skinned parts second, so the program changes only once.
void SceneDrawer::drawShadows(const SunShadow& shadow) {
    shadowMap_.begin();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides cast: a single-sided quad or an open mesh still throws its shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kSlopeBias, kConstantBias);
    depth_.use();
    glUniformMatrix4fv(depth_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(shadow.viewProj));
    const GLint model = depth_.uniform("uModel");
    // Primitive meshes have no shadow flag tested here: each one in the opaque list casts.
    for (const MeshDraw* d : opaque_.meshes) {
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(d->model));
        // bind() runs while the arguments are evaluated, so the vertex array is in place before
        // the draw starts.
        glDrawArrays(GL_TRIANGLES, 0, meshes_.bind(d->mesh));
    }
    for (const ModelPart* p : opaque_.parts)
        if (p->castsShadow && p->jointCount == 0) {
            glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(p->model));
            glBindVertexArray(p->primitive->vao.get());
            glDrawElements(GL_TRIANGLES, p->primitive->count, GL_UNSIGNED_INT, nullptr);
        }
    depthSkinned_.use();
    glUniformMatrix4fv(depthSkinned_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(shadow.viewProj));
    const GLint joints = depthSkinned_.uniform("uJoints");
    for (const ModelPart* p : opaque_.parts)
        if (p->castsShadow && p->jointCount > 0) {
            // Each part overwrites the joint uniform with its own stretch of jointRows_, so the
            // upload has to come right before its draw.
            glUniformMatrix3x4fv(joints, p->jointCount, GL_FALSE, &jointRows_[static_cast<std::size_t>(p->jointOffset)]);
            glBindVertexArray(p->primitive->vao.get());
            glDrawElements(GL_TRIANGLES, p->primitive->count, GL_UNSIGNED_INT, nullptr);
        }
    // The offset is for the shadow map only; left on, it would also shift the depths of the
    // surfaces drawn later.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Fills the whole target behind the scene, so it belongs before the surfaces. It ignores and
// leaves alone the depth buffer; the inverse matrix lets the shader get from screen positions back
// to the world.
void SceneDrawer::drawSky(const View& view, const EnvironmentSettings& env, Vec3 sunDir) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    sky_.use();
    const glm::mat4 inv = glm::inverse(view.viewProj);
    glUniformMatrix4fv(sky_.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    setVec3(sky_, "uCameraPos", view.position);
    setColor3(sky_, "uTop", env.skyTop);
    setColor3(sky_, "uHorizon", env.skyHorizon);
    setColor3(sky_, "uGround", env.ground);
    setVec3(sky_, "uSunDir", sunDir);
    setColor3(sky_, "uSunColor", scaled(env.sunColor, env.sunIntensity));
    glBindVertexArray(emptyVao_.get());
    // No attributes are fed in: the vertex shader has to place the three corners from the vertex
    // number alone.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// Loads everything that stays the same for a whole frame into one lit program. Uniforms belong to
// a program, so each of the three needs its own call. The program is left in use.
void SceneDrawer::setLitFrame(ShaderProgram& p, const View& view, const EnvironmentSettings& env, Vec3 sunDir,
                              const SunShadow& shadow, const std::vector<LightDraw>& lights) {
    p.use();
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    // Read from right to left: world to the sun's clip space, then to the map. A clip coordinate
    // of -1 becomes 0, and 1 becomes 1.
    const glm::mat4 toMap = kToTexture * shadow.viewProj;
    glUniformMatrix4fv(p.uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(toMap));
    // The offset grows with the texel, so it stays the same in map terms when the covered area
    // changes: a texel of 0.04 gives 0.06.
    glUniform1f(p.uniform("uShadowOffset"), shadow.texelSize * kNormalOffsetTexels);
    const float fadeFrom = shadow.distance * kShadowFadeFrom;
    // Sends the start of the fade and one over its length. A shadow distance of 50 gives 40 and
    // 0.1; the lower bound avoids dividing by zero when the distance is 0.
    glUniform2f(p.uniform("uShadowFade"), fadeFrom, 1.0f / std::max(shadow.distance - fadeFrom, 1e-3f));
    setVec3(p, "uSunDir", sunDir);
    setColor3(p, "uSunColor", scaled(env.sunColor, env.sunIntensity));
    const HemisphereAmbient ambient = hemisphereAmbient(env);
    setColor3(p, "uSkyAmbient", ambient.sky);
    setColor3(p, "uGroundAmbient", ambient.ground);
    setVec3(p, "uCameraPos", view.position);
    setColor3(p, "uFogColor", env.skyHorizon);
    glUniform2f(p.uniform("uFog"), env.fogStart, env.fogEnd);
    // Lights beyond the limit are dropped from the end of the list, so the caller's order decides
    // which ones count.
    const int n = static_cast<int>(std::min<std::size_t>(lights.size(), Renderer::kMaxLights));
    // Zeroed and uploaded at full length each time, so unused slots hold no light from an earlier
    // frame.
    float pos[3 * Renderer::kMaxLights] = {}, color[3 * Renderer::kMaxLights] = {}, range[Renderer::kMaxLights] = {};
    for (int i = 0; i < n; ++i) {
        const LightDraw& l = lights[static_cast<std::size_t>(i)];
        pos[3 * i] = l.position.x, pos[3 * i + 1] = l.position.y, pos[3 * i + 2] = l.position.z;
        color[3 * i] = l.color.r, color[3 * i + 1] = l.color.g, color[3 * i + 2] = l.color.b;
        range[i] = l.range;
    }
    glUniform1i(p.uniform("uLightCount"), n);
    glUniform3fv(p.uniform("uLightPos"), Renderer::kMaxLights, pos);
    glUniform3fv(p.uniform("uLightColor"), Renderer::kMaxLights, color);
    glUniform1fv(p.uniform("uLightRange"), Renderer::kMaxLights, range);
}

// Draws the opaque list and then the see-through one, both lit and shadowed, into whatever target
// is bound. Returns the number of surfaces in the two lists; shadow draws are not included.
int SceneDrawer::drawSurfaces(const View& view, const EnvironmentSettings& env, Vec3 sunDir, const SunShadow& shadow,
                              const std::vector<LightDraw>& lights) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glActiveTexture(kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.depth());
    // Back to unit 0, because drawPart() binds base textures on whichever unit is active.
    glActiveTexture(kBaseTextureUnit);
    for (ShaderProgram* p : {&litSkinned_, &litModel_, &lit_}) setLitFrame(*p, view, env, sunDir, shadow, lights);
    glDisable(GL_BLEND);
    drawLit(opaque_);
    // See-through surfaces blend with what is already there, so the opaque ones must be finished:
    // an alpha of 0.25 keeps 75% of the colour behind it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawLit(clear_);
    glDisable(GL_CULL_FACE);
    // The shadow map leaves unit 1 so the UI, which binds unit 0 only, never samples a depth texture.
    glActiveTexture(kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(kBaseTextureUnit);
    return static_cast<int>(opaque_.meshes.size() + opaque_.parts.size() + clear_.meshes.size() + clear_.parts.size());
}

// Draws one list in three groups, one for each program: primitives, unskinned parts and skinned
// parts. Blending and the frame uniforms must already be set by drawSurfaces().
void SceneDrawer::drawLit(const Passes& passes) {
    lit_.use();
    const GLint model = lit_.uniform("uModel"), normal = lit_.uniform("uNormalMatrix"), color = lit_.uniform("uColor");
    setColor3(lit_, "uRim", Color{0, 0, 0, 0});
    for (const MeshDraw* d : passes.meshes) {
        // The inverse transpose keeps normals at right angles to a surface under uneven scaling: a
        // scale of (2, 1, 1) becomes (0.5, 1, 1). A model matrix with a zero scale has no inverse.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d->model)));
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(d->model));
        glUniformMatrix3fv(normal, 1, GL_FALSE, glm::value_ptr(nm));
        glUniform4f(color, d->color.r, d->color.g, d->color.b, d->color.a);
        glDrawArrays(GL_TRIANGLES, 0, meshes_.bind(d->mesh));
    }
    // A model's triangles turn the other way round from the primitives' (counter-clockwise from
    // outside, as the loader keeps them), so their front is the other winding on the screen.
    glFrontFace(GL_CW);
    litModel_.use();
    for (const ModelPart* p : passes.parts)
        if (p->jointCount == 0) drawPart(litModel_, *p);
    litSkinned_.use();
    for (const ModelPart* p : passes.parts)
        if (p->jointCount > 0) drawPart(litSkinned_, *p);
    // Put back for the primitives of the next list, whose outer faces would otherwise be culled.
    glFrontFace(GL_CCW);
}

// Expects p to be the program in use, since the uniform calls write to the current one. A skinned
// part sends joint rows and no model or normal matrix.
void SceneDrawer::drawPart(ShaderProgram& p, const ModelPart& part) {
    if (part.jointCount > 0) {
        glUniformMatrix3x4fv(p.uniform("uJoints"), part.jointCount, GL_FALSE,
                             &jointRows_[static_cast<std::size_t>(part.jointOffset)]);
    } else {
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(part.model)));
        glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(part.model));
        glUniformMatrix3fv(p.uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(nm));
    }
    glUniform4f(p.uniform("uColor"), part.color.r, part.color.g, part.color.b, part.color.a);
    setColor3(p, "uRim", part.rim);
    glBindTexture(GL_TEXTURE_2D, part.texture);
    glBindVertexArray(part.primitive->vao.get());
    glDrawElements(GL_TRIANGLES, part.primitive->count, GL_UNSIGNED_INT, nullptr);
}

// Builds camera-facing squares on the CPU and draws them in at most two batches, blended effects
// first and additive ones after. Returns the number of particles drawn.
int SceneDrawer::drawParticles(const View& view, const std::vector<ParticleEffect*>& effects) {
    // Two triangles sharing the diagonal from (-1, -1) to (1, 1). There is no index buffer, so the
    // two shared corners are written twice.
    static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    glEnable(GL_DEPTH_TEST);
    // Particles are still tested against the surfaces' depth and hide behind them, but without
    // writes they cannot cut holes into one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    particles_.use();
    glUniformMatrix4fv(particles_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    setVec3(particles_, "uCameraRight", view.right);
    setVec3(particles_, "uCameraUp", view.up);
    glBindVertexArray(particleVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_.get());
    int drawn = 0;
    for (bool additive : {false, true}) {
        particleData_.clear();
        for (const ParticleEffect* e : effects) {
            if (e->additive != additive) continue;
            for (const Particle& p : e->particles()) {
                const Color c = e->colorOf(p);
                const float s = e->sizeOf(p);
                for (const auto& k : kCorners)
                    particleData_.insert(particleData_.end(),
                                         {p.position.x, p.position.y, p.position.z, k[0], k[1], s, c.r, c.g, c.b, c.a});
            }
        }
        // An empty batch skips the upload and the draw, and adds nothing to the count.
        if (particleData_.empty()) continue;
        // Additive particles leave what is behind them at full strength and only brighten it; the
        // others cover it by their alpha.
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        // Replaces the whole store instead of updating it in place, so the second batch need not
        // wait for the first to be drawn.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)),
                     particleData_.data(), GL_STREAM_DRAW);
        // Two particles give 120 floats, so 12 vertices, and dividing by 6 below gives 2 again.
        const auto vertices = static_cast<GLsizei>(particleData_.size() / kParticleFloats);
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        drawn += vertices / 6;
    }
    // Depth writes must be on again before the next depth clear, which would otherwise do nothing.
    glDepthMask(GL_TRUE);
    return drawn;
}

// Stretches the given texture over the bound framebuffer's viewport with one attribute-free
// triangle. The caller selects the destination first, and it must not be the target that owns the
// texture. Depth test and blending are left off.
void SceneDrawer::drawUpscaled(GLuint texture) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    upscale_.use();
    glActiveTexture(kBaseTextureUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(emptyVao_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace platform::gl
