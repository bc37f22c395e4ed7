// The view's path turn, read through the flow controller's follow camera.
#include "game/enemies/ViewYaw.h"

#include "game/camera/GameCamera.h"
#include "game/flow/GameManager.h"
#include "platform/core/Transform.h"

namespace game {

float CurrentCamRotate() {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->camScript) return 0;
    return gm->camScript->currentCamRotate;
}

void FaceViewYaw(platform::Transform& t) { t.setRotation(platform::angleAxis(CurrentCamRotate(), platform::kUp)); }

}  // namespace game
