// The follow camera's per-frame placement by mode, its finger-aimed orbits and its turns.
#include "game/camera/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "game/camera/CameraBehaviour.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveKeys.h"
#include "game/player/Player.h"
#include "game/trace/EventBus.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/store/SettingsStore.h"

namespace game {

namespace {

using platform::Quat;
using platform::Vec3;

// A value below the lower limit becomes the lower limit, else one above the upper the upper.
float ClampAngle(float v, float lo, float hi) {
    // The limits come from scene fields, so they could cross; plain comparisons stay defined when
    // lo is above hi, where std::clamp is not.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

Quat LevelView(float yaw) { return platform::euler(0, yaw, 0); }

}  // namespace

void GameCamera::onCreate() {
    cam = transform();
    // The rest place is recorded before the first ViewPosition call below, so the shake counts as
    // zero at that moment. Without a manager or camRoot the shake stays zero for good.
    if (const GameManager* gm = GameManager::instance; gm && gm->camRoot) {
        shakeRoot_ = gm->camRoot;
        shakeRest_ = gm->camRoot->position();
    }
    // Taken before the placement below, so the walking offset comes from where the camera stood at
    // creation and not from the orbit's start place.
    offset = ViewPosition() - AvatarPosition();
    // The flow controller's start-up comes first and may already have put the camera at its
    // mode's start place (the jeep view); that place stands.
    if (!cameraBehaviour || !cameraBehaviour->HasPlacedCamera()) {
        const Vec3 centre = player ? player->position() : Vec3{0, 0, 0};
        // With the default offsets and an avatar at the origin this gives (0.4, 1.7, -2), which is
        // also where Orbit puts the camera when both angles and the path's turn are 0.
        SetViewPosition(centre + pivotOffset + camOffset);
        cam->setRotation(platform::identityRotation());
    }
    // Orbit works from these copies, so changing pivotOffset or camOffset after creation does not
    // move the orbit.
    relPivotOffset_ = pivotOffset;
    relCamOffset_ = camOffset;
    angleH = player ? player->eulerAngles().y : 0;
    currentCamRotate = 0;
    currentDirection = CAM_DIRECTION::UP;
    targetMaxVerticalAngle = maxVerticalAngle;
    angleV = 0;
}

void GameCamera::onUpdate() { UpdateCamera(); }

Vec3 GameCamera::ShakeOffset() const {
    return shakeRoot_ ? shakeRoot_->position() - shakeRest_ : Vec3{0, 0, 0};
}

events::CameraView GameCamera::View() const {
    return {transform().position(), transform().eulerAngles(), currentCamRotate, platform::enumName(currentDirection)};
}

// Undoes what SetViewPosition adds. Reading the raw position instead would feed the shake into the
// walking blend and into offset, and it would stay there after the root came to rest.
Vec3 GameCamera::ViewPosition() const { return transform().position() - ShakeOffset(); }

void GameCamera::SetViewPosition(Vec3 at) { transform().setPosition(at + ShakeOffset()); }

// Also read at creation, where a camera made in code may not have its avatar yet.
Vec3 GameCamera::AvatarPosition() const { return player ? player->position() : Vec3{0, 0, 0}; }

void GameCamera::UpdateCamera() {
    switch (cameraBehaviour->cameraState) {
    case CAMERA_STATE::Ready:
        transform().setRotation(platform::identityRotation());
        cameraBehaviour->SwitchReady();
        break;
    case CAMERA_STATE::ThirdPerson:
        UpdateThirdPerson();
        break;
    case CAMERA_STATE::Jeep:
        UpdateJeep();
        break;
    case CAMERA_STATE::Death:
        // Only the path's yaw is kept; the aim angles of the last shooting stop do not tilt this
        // view.
        transform().setRotation(LevelView(currentCamRotate));
        cameraBehaviour->SwitchDie();
        break;
    case CAMERA_STATE::Win:
        transform().setRotation(LevelView(currentCamRotate));
        cameraBehaviour->SwitchWin();
        break;
    // A mode without a case leaves the camera as it was last placed.
    default:
        break;
    }
}

// Walking and shooting are the two states handled; in any other state the camera holds still.
void GameCamera::UpdateThirdPerson() {
    const GAME_STATE state = GameManager::current().currentGameState;
    if (state == GAME_STATE::PLAYER_MOVING) {
        // Walking on, the view looks down the path again: the aim of the last stop (up at a
        // helicopter, say) would leave the orbit low behind the next cover.
        angleH = 0;
        angleV = 0;
        transform().setRotation(LevelView(currentCamRotate));
        // The fraction of the remaining distance covered this frame: smoothing 5 at 0.02 s gives
        // 0.1. The clamp makes a frame of 0.2 s or longer land on the target instead of
        // overshooting it.
        const float t = platform::clamp01(smoothing * engine().time().dt);
        const Vec3 c = ViewPosition();
        SetViewPosition(c + (AvatarPosition() + offset - c) * t);
    }
    if (state != GAME_STATE::SHOOTING) return;
    FingerAiming();
    // The upper limit is the adjustable targetMaxVerticalAngle, so SetMaxVerticalAngle acts on
    // foot; the jeep has its own limits.
    angleV = ClampAngle(angleV, minVerticalAngle, targetMaxVerticalAngle);
    angleH = ClampAngle(angleH, minHorizontalAngle, maxHorizontalAngle);
    // Recoil comes after the clamp, so it may lift the view past the limit for a frame; the next
    // frame's clamp takes that back, and it cannot pile up there.
    RecoilLift();
    Orbit(player->position(), relCamOffset_);
}

void GameCamera::UpdateJeep() {
    if (GameManager::current().currentGameState != GAME_STATE::SHOOTING) return;
    FingerAiming();
    angleV = ClampAngle(angleV, minVerticalAngleJeep, maxVerticalAngleJeep);
    angleH = ClampAngle(angleH, minHorizontalAngleJeep, maxHorizontalAngleJeep);
    RecoilLift();
    const GameLevelData* level = GameManager::current().levelData.get();
    // Without a level or a car the orbit centres on the world origin.
    const Vec3 car = level && level->playerCar ? level->playerCar->position() : Vec3{0, 0, 0};
    // The default offset (0.4, 0, -2) becomes (0.4, 2, -0.5): higher and closer than on foot.
    Orbit(car, relCamOffset_ + Vec3{0, 2, 1.5f});
}

void GameCamera::Orbit(Vec3 centre, Vec3 camera) {
    const Quat aim = platform::euler(-angleV, angleH + currentCamRotate, 0);
    // The pivot offset turns with the horizontal aim but not with the pitch, so aiming up or down
    // swings the camera about a fixed point. A purely vertical offset, as by default, is unchanged
    // by this yaw.
    const Quat pivot = platform::euler(0, angleH, 0);
    cam->setRotation(aim);
    SetViewPosition(centre + pivot * relPivotOffset_ + aim * camera);
}

// Any stored value other than 1 or 2 falls through to the pointer test. The setting is read on
// each call, so a change takes effect with the next drag.
bool GameCamera::DirectAim() const {
    switch (engine().store().get(SaveKeys::AimMode)) {
    case 1: return false;
    case 2: return true;
    default: return engine().service<platform::Input>().pointerIsMouse();
    }
}

float GameCamera::DirectAimDegreesPerPixel() const {
    const int stored = engine().store().get(SaveKeys::AimSensitivity);
    // A damaged value is held to a usable range rather than freezing or spinning the view.
    const float percent = stored == 0 ? 100.0f : static_cast<float>(std::clamp(stored, 10, 400));
    // At least 1, so the division below cannot be by zero. On a screen 900 pixels wide, 100 %
    // gives 0.1 degree per pixel, and a stored 5 is held to 10 % and gives 0.01.
    const int width = std::max(1, engine().service<platform::Input>().screenWidth());
    return kDirectDegreesPerScreenWidth * percent / 100.0f / static_cast<float>(width);
}

// Changes the angles without limiting them; the callers clamp right afterwards.
void GameCamera::FingerAiming() {
    const platform::Input& input = engine().service<platform::Input>();
    if (input.touchCount() < 1 || input.touchPhase() != platform::TouchPhase::Moved) return;
    if (DirectAim()) {
        // No frame time here: the delta is already the distance moved, so scaling by dt would make
        // the turn depend on the frame rate.
        const float k = DirectAimDegreesPerPixel();
        angleH += k * input.touchDelta().x;
        angleV += k * input.touchDelta().y;
        return;
    }
    // Each axis is cut to one pixel, so a longer drag turns no faster. At the default speed of 6
    // that is 6 * 2.5 = 15 degrees per second.
    const platform::Vec2 d = glm::clamp(input.touchDelta(), platform::Vec2{-1, -1}, platform::Vec2{1, 1});
    const float dt = engine().time().dt;
    angleH += dt * horizontalAimingSpeed * d.x * kDragTurnFactor;
    angleV += dt * verticalAimingSpeed * d.y * kDragTurnFactor;
}

void GameCamera::RecoilLift() {
    // Brings the angle into one turn, then into -180 to 180, so the lift takes the short way: 370
    // becomes 10, and 350 becomes -10. The clamp catches rounding at the ends.
    float r = recoilAngle - 360.0f * std::floor(recoilAngle / 360.0f);
    r = std::clamp(r, 0.0f, 360.0f);
    if (r > 180) r -= 360;
    // A recoil of 10 degrees at 0.02 s adds 2 degrees this frame. recoilAngle is not used up, so
    // the lift repeats on each shooting frame until BounceVertical sets another value.
    angleV += platform::clamp01(10 * engine().time().dt) * r;
}

// Two turns to the same side head the path DOWN (-z); a turn from there goes on the same way
// round, so the heading always matches currentCamRotate.
void GameCamera::TurnLeftCam() {
    switch (currentDirection) {
    case CAM_DIRECTION::UP: currentDirection = CAM_DIRECTION::LEFT; break;
    case CAM_DIRECTION::LEFT: currentDirection = CAM_DIRECTION::DOWN; break;
    case CAM_DIRECTION::RIGHT: currentDirection = CAM_DIRECTION::UP; break;
    case CAM_DIRECTION::DOWN: currentDirection = CAM_DIRECTION::RIGHT; break;
    }
    currentCamRotate -= 90;
    transform().setRotation(LevelView(currentCamRotate));
    // Needs the new heading, so it follows the switch. The camera's position is not touched here;
    // the walking blend carries it to the new offset.
    SetOffSetFollowDirection();
    // Raised last, so the event shows the new rotation and heading.
    RaiseTurn();
}

void GameCamera::TurnRightCam() {
    switch (currentDirection) {
    case CAM_DIRECTION::UP: currentDirection = CAM_DIRECTION::RIGHT; break;
    case CAM_DIRECTION::LEFT: currentDirection = CAM_DIRECTION::UP; break;
    case CAM_DIRECTION::RIGHT: currentDirection = CAM_DIRECTION::DOWN; break;
    case CAM_DIRECTION::DOWN: currentDirection = CAM_DIRECTION::LEFT; break;
    }
    currentCamRotate += 90;
    transform().setRotation(LevelView(currentCamRotate));
    SetOffSetFollowDirection();
    RaiseTurn();
}

void GameCamera::RaiseTurn() { raise(engine(), events::Camera{.what = "turn", .view = View()}); }

// The reference's z is the distance along the path and its x is ignored. A reference of (0, 3, -5)
// gives (0, 3, -5) for UP, (5, 3, 0) for LEFT and (-5, 3, 0) for RIGHT. Without a reference the
// old offset stays.
void GameCamera::SetOffSetFollowDirection() {
    if (!cameraBehaviour || !cameraBehaviour->tpsCameraTrans) return;
    const Vec3 r = cameraBehaviour->tpsCameraTrans->position();
    switch (currentDirection) {
    case CAM_DIRECTION::UP: offset = {0, r.y, r.z}; break;
    case CAM_DIRECTION::DOWN: offset = {0, r.y, -r.z}; break;
    case CAM_DIRECTION::LEFT: offset = {-r.z, r.y, 0}; break;
    case CAM_DIRECTION::RIGHT: offset = {r.z, r.y, 0}; break;
    }
}

void GameCamera::CaculateOffset() { offset = ViewPosition() - AvatarPosition(); }

// Heading DOWN mirrors UP: the camera stays behind the avatar, on the +z side of it.
void GameCamera::PlaceAtOffset(const platform::Transform* reference, float k) {
    if (!reference) return;
    const Vec3 p = AvatarPosition();
    const Vec3 r = reference->position();
    // Starts from the avatar, so the axis across the path keeps the avatar's coordinate. Only the
    // distance is scaled by k, not the height: with k 2, a reference of (0, 3, -5) and heading
    // LEFT, an avatar at (10, 0, 0) puts the camera at (20, 3, 0).
    Vec3 place = p;
    place.y = p.y + r.y;
    switch (currentDirection) {
    case CAM_DIRECTION::UP: place.z = p.z + k * r.z; break;
    case CAM_DIRECTION::DOWN: place.z = p.z - k * r.z; break;
    case CAM_DIRECTION::LEFT: place.x = p.x - k * r.z; break;
    case CAM_DIRECTION::RIGHT: place.x = p.x + k * r.z; break;
    }
    SetViewPosition(place);
}

// Jumps to the place at once, where the walking follow would blend towards it.
void GameCamera::SwithCamFollowDirection() {
    if (cameraBehaviour) PlaceAtOffset(cameraBehaviour->tpsCameraTrans.get(), 1);
}

void GameCamera::SwithWinCam() {
    if (cameraBehaviour) PlaceAtOffset(cameraBehaviour->winCameraTrans.get(), 1);
}

void GameCamera::SwithDieCam() {
    if (cameraBehaviour) PlaceAtOffset(cameraBehaviour->dieCameraTrans.get(), 2);
}

void GameCamera::SetMaxVerticalAngle(float angle) { targetMaxVerticalAngle = angle; }

// Back to the scene's limit, undoing SetMaxVerticalAngle.
void GameCamera::ResetMaxVerticalAngle() { targetMaxVerticalAngle = maxVerticalAngle; }

void GameCamera::BounceVertical(float degrees) { recoilAngle = degrees; }

// The offset, angles and heading are not registered, because onCreate computes them.
void GameCamera::describe(platform::Fields<GameCamera>& f) {
    f.required("cameraBehaviour", &GameCamera::cameraBehaviour);
    f.field("smoothing", &GameCamera::smoothing);
    f.required("player", &GameCamera::player);
    f.field("pivotOffset", &GameCamera::pivotOffset);
    f.field("camOffset", &GameCamera::camOffset);
    f.field("horizontalAimingSpeed", &GameCamera::horizontalAimingSpeed);
    f.field("verticalAimingSpeed", &GameCamera::verticalAimingSpeed);
    f.field("maxVerticalAngle", &GameCamera::maxVerticalAngle);
    f.field("minVerticalAngle", &GameCamera::minVerticalAngle);
    f.field("maxHorizontalAngle", &GameCamera::maxHorizontalAngle);
    f.field("minHorizontalAngle", &GameCamera::minHorizontalAngle);
    f.field("maxVerticalAngleJeep", &GameCamera::maxVerticalAngleJeep);
    f.field("minVerticalAngleJeep", &GameCamera::minVerticalAngleJeep);
    f.field("maxHorizontalAngleJeep", &GameCamera::maxHorizontalAngleJeep);
    f.field("minHorizontalAngleJeep", &GameCamera::minHorizontalAngleJeep);
    f.op("TurnLeftCam", &GameCamera::TurnLeftCam);
    f.op("TurnRightCam", &GameCamera::TurnRightCam);
    f.op("SetMaxVerticalAngle", &GameCamera::SetMaxVerticalAngle);
    f.op("ResetMaxVerticalAngle", &GameCamera::ResetMaxVerticalAngle);
    f.op("BounceVertical", &GameCamera::BounceVertical);
}

RIDGELINE_COMPONENT(GameCamera)

}  // namespace game
