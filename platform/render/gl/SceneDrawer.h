// Draws the 3D part of a frame: the sky, the meshes and figures, and the particles.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/Renderer.h"
#include "platform/render/gl/GpuMeshes.h"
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

class SceneDrawer {
public:
    SceneDrawer();
    void drawSky(const View& view, const EnvironmentSettings& env, Vec3 sunDir);
    // Returns the number of meshes drawn.
    int drawMeshes(const View& view, const EnvironmentSettings& env, Vec3 sunDir, const std::vector<MeshDraw>& draws,
                   const std::vector<LightDraw>& lights);
    // Returns the number of particles drawn.
    int drawParticles(const View& view, const std::vector<ParticleEffect*>& effects);

private:
    void drawMeshList(const std::vector<const MeshDraw*>& list);
    void setLights(const std::vector<LightDraw>& lights);

    ShaderProgram mesh_;
    ShaderProgram sky_;
    ShaderProgram particles_;
    GpuMeshes meshes_;
    VertexArray skyVao_;
    VertexArray particleVao_;
    Buffer particleVbo_;
    std::vector<float> particleData_;
};

}  // namespace platform::gl
