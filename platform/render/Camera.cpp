// Camera matrices in the world's left-handed frame: view space keeps +z forward, and the
// projection maps it to GL's clip space directly.
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace platform {

// Builds the view matrix from the transform's position and rotation, leaving scale out, and
// worldToScreen() chains it with the projection to get pixels. The camera registers with the
// Renderer on enable and leaves it on disable.
glm::mat4 Camera::viewMatrix() const {
    const glm::mat4 rot = glm::mat4_cast(transform().rotation());
    const glm::mat4 world = glm::translate(glm::mat4(1), transform().position()) * rot;
    return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    const float n = std::max(nearClip, 1e-4f);
    const float f = std::max(farClip, n * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-4f), n, f);
}

std::optional<Vec2> Camera::worldToScreen(Vec3 world, int screenWidth, int screenHeight) const {
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(std::max(screenHeight, 1));
    const glm::vec4 clip = projectionMatrix(aspect) * viewMatrix() * glm::vec4(world, 1);
    // Here w is the depth in front of the camera, so points beside or behind it end before the
    // divide.
    if (clip.w <= 1e-6f) return std::nullopt;
    const float x = clip.x / clip.w, y = clip.y / clip.w;
    // Clip y grows upward and pixel y downward, hence the minus: x 0.5, y 0.5 on an 800 by 600
    // screen gives (600, 150).
    return Vec2{(x * 0.5f + 0.5f) * static_cast<float>(screenWidth), (0.5f - y * 0.5f) * static_cast<float>(screenHeight)};
}

Camera* Camera::main(Engine& engine) { return engine.service<Renderer>().mainCamera(); }

void Camera::onEnable() { engine().service<Renderer>().add(*this); }
void Camera::onDisable() { engine().service<Renderer>().remove(*this); }

RIDGELINE_COMPONENT(Camera)

}  // namespace platform
