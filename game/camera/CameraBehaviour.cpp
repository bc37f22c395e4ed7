// Camera mode switches: each sets the mode and places the main camera at once.
#include "game/camera/CameraBehaviour.h"

#include "game/camera/GameCamera.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/trace/EventBus.h"

namespace game {

// Moves the main camera to the starting place of a view and records which view is on. The switches
// place the camera through PlaceMainCamera or the follow camera's own placement methods, then
// finish in SetMode, which stores the mode and traces a change. The follow camera reads
// cameraState in its update and calls the ready, win and death switches again while those modes
// last, so they must stay repeatable.
CameraBehaviour* CameraBehaviour::instance = nullptr;

platform::Transform& CameraBehaviour::MainCamera() const {
    // Without a follow camera this component's own transform stands in as the main camera.
    return gameCamera ? gameCamera->transform() : transform();
}

void CameraBehaviour::PlaceMainCamera(platform::Vec3 at) const {
    if (gameCamera)
        gameCamera->SetViewPosition(at);
    else
        transform().setPosition(at);
}

bool CameraBehaviour::OnJeepLevel() const {
    const GameManager* gm = GameManager::instance;
    return gm && gm->levelData && gm->levelData->currentLevelType == levelType::PLAYER_CAR;
}

void CameraBehaviour::SetMode(CAMERA_STATE mode) {
    cameraState = mode;
    placedCamera_ = true;
    if (tracedMode_ == mode) return;
    tracedMode_ = mode;
    raise(engine(), events::Camera{.what = "mode",
                                   .mode = platform::enumName(mode),
                                   .view = gameCamera ? std::optional(gameCamera->View()) : std::nullopt});
}

// Each switch places the camera, then sets the mode (which the trace shows with the new place).
void CameraBehaviour::SwitchReady() {
    if (readyCameraTrans) PlaceMainCamera(readyCameraTrans->position());
    SetMode(CAMERA_STATE::Ready);
}

void CameraBehaviour::Switch3RD() {
    // A continue on a jeep level asks for the follow view too; there the avatar stands at the
    // jeep's gun, so the jeep orbit comes back instead of an on-foot orbit around the avatar.
    if (OnJeepLevel()) {
        SwitchJeepShot();
        return;
    }
    // With no follow camera the mode stays as it was.
    if (!gameCamera) return;
    // The order matters: CaculateOffset measures from the place just set. With a reference of (0,
    // 3, -5) and heading UP, the camera lands 3 above and 5 behind the avatar, and the offset
    // becomes (0, 3, -5).
    gameCamera->SwithCamFollowDirection();
    gameCamera->CaculateOffset();
    SetMode(CAMERA_STATE::ThirdPerson);
}

void CameraBehaviour::SwitchJeepShot() {
    if (jeepShootCameraTrans) PlaceMainCamera(jeepShootCameraTrans->position());
    if (gameCamera) gameCamera->CaculateOffset();
    SetMode(CAMERA_STATE::Jeep);
}

void CameraBehaviour::SwitchWin() {
    if (gameCamera) {
        // Keeps only the yaw of the path's turns, dropping the pitch and side swing left by
        // aiming.
        MainCamera().setRotation(platform::euler(0, gameCamera->currentCamRotate, 0));
        gameCamera->SwithWinCam();
    }
    SetMode(CAMERA_STATE::Win);
}

void CameraBehaviour::SwitchDie() {
    if (gameCamera) {
        MainCamera().setRotation(platform::euler(0, gameCamera->currentCamRotate, 0));
        gameCamera->SwithDieCam();
    }
    SetMode(CAMERA_STATE::Death);
}

void CameraBehaviour::SwitchFps() {
    if (tpsCameraTrans) PlaceMainCamera(tpsCameraTrans->position());
    if (gameCamera) gameCamera->CaculateOffset();
    SetMode(CAMERA_STATE::Fps);
}

void CameraBehaviour::onCreate() { instance = this; }

void CameraBehaviour::onDestroy() {
    // Another instance may have taken the pointer in its own onCreate; only the current holder
    // clears it.
    if (instance == this) instance = nullptr;
}

void CameraBehaviour::describe(platform::Fields<CameraBehaviour>& f) {
    f.field("readyCameraTrans", &CameraBehaviour::readyCameraTrans);
    f.field("tpsCameraTrans", &CameraBehaviour::tpsCameraTrans);
    f.field("winCameraTrans", &CameraBehaviour::winCameraTrans);
    f.field("jeepShootCameraTrans", &CameraBehaviour::jeepShootCameraTrans);
    f.field("dieCameraTrans", &CameraBehaviour::dieCameraTrans);
    f.field("cameraState", &CameraBehaviour::cameraState);
    f.required("gameCamera", &CameraBehaviour::gameCamera);
    f.op("SwitchReady", &CameraBehaviour::SwitchReady);
    f.op("Switch3RD", &CameraBehaviour::Switch3RD);
    f.op("SwitchJeepShot", &CameraBehaviour::SwitchJeepShot);
    f.op("SwitchWin", &CameraBehaviour::SwitchWin);
    f.op("SwitchDie", &CameraBehaviour::SwitchDie);
    f.op("SwitchFps", &CameraBehaviour::SwitchFps);
}

RIDGELINE_COMPONENT(CameraBehaviour)

}  // namespace game
