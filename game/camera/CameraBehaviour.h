// The camera mode and the reference transforms that mark where the camera stands in each view.
// Each switch sets the mode and puts the main camera (the follow camera's transform) at its
// starting place at once; the follow camera does the per-frame work.
#pragma once

#include <optional>

#include "game/camera/CameraState.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace game {

class GameCamera;

class CameraBehaviour : public platform::Component {
public:
    static CameraBehaviour* instance;

    platform::Ref<platform::Transform> readyCameraTrans;      // absolute place of the ready view
    platform::Ref<platform::Transform> tpsCameraTrans;        // offset triple: walking follow
    platform::Ref<platform::Transform> winCameraTrans;        // offset triple: win view
    platform::Ref<platform::Transform> jeepShootCameraTrans;  // absolute start place on jeep levels
    platform::Ref<platform::Transform> dieCameraTrans;        // offset triple: death view
    CAMERA_STATE cameraState = CAMERA_STATE::Ready;
    platform::Ref<GameCamera> gameCamera;

    void SwitchReady();
    void Switch3RD();
    void SwitchJeepShot();
    void SwitchWin();
    void SwitchDie();
    void SwitchFps();
    // Whether a switch has placed the main camera yet in this scene.
    bool HasPlacedCamera() const { return placedCamera_; }

    void onCreate() override;
    void onDestroy() override;

    static void describe(platform::Fields<CameraBehaviour>& f);

private:
    platform::Transform& MainCamera() const;
    // Puts the main camera at a place of a view (the follow camera adds the shake).
    void PlaceMainCamera(platform::Vec3 at) const;
    bool OnJeepLevel() const;
    // Sets the mode; a change of mode is written to the trace (the views that are re-applied
    // every frame would otherwise write a line a frame).
    void SetMode(CAMERA_STATE mode);

    bool placedCamera_ = false;               // set by the first switch
    std::optional<CAMERA_STATE> tracedMode_;  // the last mode written; empty before the first switch
};

}  // namespace game
