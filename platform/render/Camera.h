// Camera: a perspective view from its object's transform, looking along the transform's forward
// (+z). The main camera is the live one tagged "MainCamera", or else the first live camera.
#pragma once

#include <optional>

#include <glm/mat4x4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Math.h"

namespace platform {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    int cullingMask = -1;    // layers it shows, one bit per layer

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // Screen pixels (top-left origin, y down) of a world point; nullopt behind the camera.
    std::optional<Vec2> worldToScreen(Vec3 world, int screenWidth, int screenHeight) const;
    bool showsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }

    // The main camera of an engine, or nullptr.
    static Camera* main(Engine& engine);

    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<Camera>& f) {
        f.field("fieldOfView", &Camera::fieldOfView);
        f.field("nearClip", &Camera::nearClip);
        f.field("farClip", &Camera::farClip);
        f.field("cullingMask", &Camera::cullingMask);
    }
};

}  // namespace platform
