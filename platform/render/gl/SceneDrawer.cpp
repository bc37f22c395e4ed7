// The 3D passes. Opaque meshes first, then see-through ones with blending; particles last,
// without depth writes, added or blended per effect.
#include "platform/render/gl/SceneDrawer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/ParticleEffect.h"
#include "platform/render/gl/Shaders.h"

namespace platform::gl {
namespace {

// Draws the 3D part of a frame with one shader program each for sky, meshes and particles. The
// passes must run in that order: the sky ignores depth and would paint over earlier meshes, while
// particles are tested against the depth the meshes leave. Culling is switched on for the mesh
// pass alone, and the depth function set there stays in force for what follows. Meshes come from
// buffers filled once, whereas particle vertices are rebuilt on the CPU and uploaded on each call.
void setVec3(ShaderProgram& p, const char* name, Vec3 v) { glUniform3f(p.uniform(name), v.x, v.y, v.z); }
void setColor3(ShaderProgram& p, const char* name, Color c) { glUniform3f(p.uniform(name), c.r, c.g, c.b); }
// Alpha is left alone, so an intensity changes brightness and not opacity.
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Must agree with the attribute sizes in the constructor and with the values drawParticles()
// inserts, or every vertex after the first is misread.
constexpr int kParticleFloats = 10;  // centre 3, corner 2, size 1, colour 4

}  // namespace

SceneDrawer::SceneDrawer()
    : mesh_("mesh", shaders::kMeshVertex, shaders::kMeshFragment),
      sky_("sky", shaders::kSkyVertex, shaders::kSkyFragment),
      particles_("particles", shaders::kParticleVertex, shaders::kParticleFragment),
      skyVao_(makeVertexArray()),
      particleVao_(makeVertexArray()),
      particleVbo_(makeBuffer()) {
    glBindVertexArray(particleVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_.get());
    const GLsizei stride = kParticleFloats * sizeof(float);
    // With a stride of 40 bytes, the four attributes start at bytes 0, 12, 20 and 24. The buffer
    // has no storage yet; the layout refers to the buffer object, which drawParticles() fills
    // later.
    const int sizes[] = {3, 2, 1, 4};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<std::size_t>(sizes[i]) * sizeof(float);
    }
    glBindVertexArray(0);
}

void SceneDrawer::drawSky(const View& view, const EnvironmentSettings& env, Vec3 sunDir) {
    glDisable(GL_DEPTH_TEST);
    // Leaving the depth buffer at its cleared value lets meshes at any distance draw over the sky.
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
    // This vertex array has no attributes enabled, so the vertex shader has only the vertex index
    // to place the single triangle with. OpenGL ES 3 still lets such an array be drawn.
    glBindVertexArray(skyVao_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

int SceneDrawer::drawMeshes(const View& view, const EnvironmentSettings& env, Vec3 sunDir,
                            const std::vector<MeshDraw>& draws, const std::vector<LightDraw>& lights) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    mesh_.use();
    glUniformMatrix4fv(mesh_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    setVec3(mesh_, "uSunDir", sunDir);
    setColor3(mesh_, "uSunColor", scaled(env.sunColor, env.sunIntensity));
    setColor3(mesh_, "uAmbient", env.ambient);
    setVec3(mesh_, "uCameraPos", view.position);
    // Fog gets the same horizon colour that the sky pass receives, so the two agree.
    setColor3(mesh_, "uFogColor", env.skyHorizon);
    glUniform2f(mesh_.uniform("uFog"), env.fogStart, env.fogEnd);
    setLights(lights);

    std::vector<const MeshDraw*> opaque, clear;
    for (const MeshDraw& d : draws) {
        // Fully transparent meshes are neither drawn nor counted. Alpha 0.5 goes to the blended
        // list, while 0.9995 counts as opaque, which absorbs small rounding below 1.
        if (d.color.a <= 0.0f) continue;
        (d.color.a < 0.999f ? clear : opaque).push_back(&d);
    }
    glDisable(GL_BLEND);
    drawMeshList(opaque);
    // Blending mixes with what is already in the framebuffer, so the opaque meshes have to be
    // complete by now. Both lists keep the order of `draws`.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawMeshList(clear);
    glDisable(GL_CULL_FACE);
    return static_cast<int>(opaque.size() + clear.size());
}

void SceneDrawer::setLights(const std::vector<LightDraw>& lights) {
    // Lights beyond kMaxLights are dropped from the end of the list, so the caller's order decides
    // which ones count.
    const int n = static_cast<int>(std::min<std::size_t>(lights.size(), Renderer::kMaxLights));
    // The arrays start at zero and are uploaded whole, so slots past n hold zeros rather than
    // lights from an earlier frame.
    float pos[3 * Renderer::kMaxLights] = {}, color[3 * Renderer::kMaxLights] = {}, range[Renderer::kMaxLights] = {};
    for (int i = 0; i < n; ++i) {
        const LightDraw& l = lights[static_cast<std::size_t>(i)];
        // Three floats per light: light 2 fills pos[6] to pos[8].
        pos[3 * i] = l.position.x, pos[3 * i + 1] = l.position.y, pos[3 * i + 2] = l.position.z;
        color[3 * i] = l.color.r, color[3 * i + 1] = l.color.g, color[3 * i + 2] = l.color.b;
        range[i] = l.range;
    }
    glUniform1i(mesh_.uniform("uLightCount"), n);
    glUniform3fv(mesh_.uniform("uLightPos"), Renderer::kMaxLights, pos);
    glUniform3fv(mesh_.uniform("uLightColor"), Renderer::kMaxLights, color);
    glUniform1fv(mesh_.uniform("uLightRange"), Renderer::kMaxLights, range);
}

void SceneDrawer::drawMeshList(const std::vector<const MeshDraw*>& list) {
    const GLint model = mesh_.uniform("uModel"), normal = mesh_.uniform("uNormalMatrix"), color = mesh_.uniform("uColor");
    for (const MeshDraw* d : list) {
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: a
        // model stretched by 2 along x gets a normal factor of 0.5 there. The matrix must be
        // invertible, so no axis may have zero scale.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d->model)));
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(d->model));
        glUniformMatrix3fv(normal, 1, GL_FALSE, glm::value_ptr(nm));
        glUniform4f(color, d->color.r, d->color.g, d->color.b, d->color.a);
        // bind() runs while the arguments are evaluated, so the mesh's vertex array is in place
        // before the draw starts.
        glDrawArrays(GL_TRIANGLES, 0, meshes_.bind(d->mesh));
    }
}

int SceneDrawer::drawParticles(const View& view, const std::vector<ParticleEffect*>& effects) {
    // Two triangles form each particle's square. There is no index buffer, so two corners appear
    // twice.
    static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by meshes in front of them but do not hide one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    particles_.use();
    glUniformMatrix4fv(particles_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    setVec3(particles_, "uCameraRight", view.right);
    setVec3(particles_, "uCameraUp", view.up);
    glBindVertexArray(particleVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_.get());
    int drawn = 0;
    // The blend function is fixed for a whole draw call, so the effects are split into two
    // batches, with the additive one on top.
    for (bool additive : {false, true}) {
        // Clearing keeps the vector's capacity, so later batches can reuse the memory.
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
        if (particleData_.empty()) continue;
        // Additive particles add their alpha-weighted colour and leave the background at full
        // strength; the others also dim it by one minus alpha.
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)),
                     particleData_.data(), GL_STREAM_DRAW);
        // Two particles give 120 floats, hence 12 vertices, and add 2 to the count.
        const auto vertices = static_cast<GLsizei>(particleData_.size() / kParticleFloats);
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        drawn += vertices / 6;
    }
    // The depth mask also governs glClear, so it is turned back on for whatever clears or writes
    // depth next.
    glDepthMask(GL_TRUE);
    return drawn;
}

}  // namespace platform::gl
