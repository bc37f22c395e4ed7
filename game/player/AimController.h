// The crosshair in the middle of the screen, where the aim ray goes, and the turning of the
// carrier towards the follow camera's yaw while the player shoots.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/ScreenRect.h"

namespace game {

class AimController : public platform::Component {
public:
    std::string crosshair;          // texture resource ("sprites/ui/crosshair"); empty draws nothing
    std::string crosshairOnEnemy;   // drawn instead while the aim ray is on a live enemy; empty keeps crosshair
    float aimTurnSmoothing = 0.15f; // per degree of remaining angle per second

    // One turning step towards the camera's yaw.
    void Rotating();

    // The unscaled texture centred on the screen, halves by integer division.
    static platform::ScreenRect CrosshairRect(int screenWidth, int screenHeight, int textureWidth,
                                              int textureHeight);

    // Whether the aim ray of the avatar's gun (its ShootController) ends on a live enemy.
    bool OverEnemy() const;

    void onLateUpdate() override;
    void onGui() override;

    static void describe(platform::Fields<AimController>& f);
};

}  // namespace game
