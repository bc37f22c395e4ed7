// The turn that the player's path has added to the view: bars over the enemies face along it.
#pragma once

namespace platform {
class Transform;
}

namespace game {

// currentCamRotate of the follow camera, in degrees; 0 while there is no camera.
float CurrentCamRotate();

// Sets the rotation of `t` to a turn of CurrentCamRotate() degrees about the world's vertical
// axis (no pitch, no roll).
void FaceViewYaw(platform::Transform& t);

}  // namespace game
