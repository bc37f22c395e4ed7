// The follow camera: trails the walking avatar, orbits it (or the jeep) under finger aiming
// while shooting, turns the view 90 degrees at the path's turns and repeats the fixed
// placements of the ready, win and death views every frame.
#pragma once

#include "game/camera/CamDirection.h"
#include "game/trace/Events.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace game {

class CameraBehaviour;

class GameCamera : public platform::Component {
public:
    platform::Ref<CameraBehaviour> cameraBehaviour;
    float smoothing = 5;
    platform::Vec3 offset{0, 0, 0};
    platform::Ref<platform::Transform> player;  // orbit centre on foot
    platform::Vec3 pivotOffset{0, 1.7f, 0};
    platform::Vec3 camOffset{0.4f, 0, -2};
    float horizontalAimingSpeed = 6;
    float verticalAimingSpeed = 6;
    float maxVerticalAngle = 30;
    float minVerticalAngle = -60;
    float maxHorizontalAngle = 30;
    float minHorizontalAngle = -60;
    float maxVerticalAngleJeep = 30;
    float minVerticalAngleJeep = -60;
    float maxHorizontalAngleJeep = 30;
    float minHorizontalAngleJeep = -60;
    // The drag-to-turn rate: degrees per second per pixel and unit of aiming speed.
    static constexpr float kDragTurnFactor = 2.5f;
    float angleH = 0;
    float angleV = 0;
    platform::Ref<platform::Transform> cam;
    float targetMaxVerticalAngle = 30;
    float recoilAngle = 0;
    float currentCamRotate = 0;  // a multiple of 90, never wrapped
    CAM_DIRECTION currentDirection = CAM_DIRECTION::UP;

    void TurnLeftCam();
    void TurnRightCam();
    void SetOffSetFollowDirection();
    void CaculateOffset();
    void SwithCamFollowDirection();
    void SwithWinCam();
    void SwithDieCam();
    void SetMaxVerticalAngle(float angle);
    void ResetMaxVerticalAngle();
    void BounceVertical(float degrees);
    float GetH() const { return angleH; }
    // Whether a drag turns the view with the finger's movement rather than at the fixed rate: the
    // stored choice, else directly for the mouse.
    bool DirectAim() const;
    // Direct aim's turn in degrees for one pixel of drag on this screen.
    float DirectAimDegreesPerPixel() const;

    // Direct aim at 100 %: a drag across the whole screen's width turns the view this far.
    static constexpr float kDirectDegreesPerScreenWidth = 90;

    // The camera's place as the modes compute and read it: its world position less the camera
    // root's shake (how far the root stands from where it stood at the camera's creation). The
    // modes write through SetViewPosition, so a shake shows in every mode, not only in cover,
    // where the root carries its child camera along.
    platform::Vec3 ViewPosition() const;
    void SetViewPosition(platform::Vec3 at);
    platform::Vec3 ShakeOffset() const;
    // Where the camera stands, as its camera events show it.
    events::CameraView View() const;

    void onCreate() override;
    void onUpdate() override;

    static void describe(platform::Fields<GameCamera>& f);

private:
    void UpdateCamera();
    void RaiseTurn();
    void UpdateThirdPerson();
    void UpdateJeep();
    void FingerAiming();
    void RecoilLift();
    void Orbit(platform::Vec3 centre, platform::Vec3 camera);
    // The avatar's position plus a reference offset for the current heading, distance factor k.
    void PlaceAtOffset(const platform::Transform* reference, float k);
    platform::Vec3 AvatarPosition() const;

    platform::Ref<platform::Transform> shakeRoot_;  // the flow controller's camRoot
    platform::Vec3 shakeRest_{0, 0, 0};
    platform::Vec3 relPivotOffset_{0, 1.7f, 0};  // the orbit offsets as they were at creation
    platform::Vec3 relCamOffset_{0.4f, 0, -2};
};

}  // namespace game
