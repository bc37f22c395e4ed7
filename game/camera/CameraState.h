// The camera modes that the follow camera reads every frame.
#pragma once

#include "platform/core/Fields.h"

namespace game {

// Names the camera modes that pass from the camera switches to the per-frame update and on to the
// trace. GameCamera::UpdateCamera handles Ready, ThirdPerson, Jeep, Death and Win; in the other
// four modes it leaves the camera as it stands.
enum class CAMERA_STATE { Ready = 0, Fps = 1, ThirdPerson = 2, Jeep = 3, JeepMove = 4, Death = 5, Shop = 6, Win = 7, LookBoss = 8 };
RIDGELINE_ENUM(CAMERA_STATE, {{"Ready", CAMERA_STATE::Ready},
                              {"Fps", CAMERA_STATE::Fps},
                              {"ThirdPerson", CAMERA_STATE::ThirdPerson},
                              {"Jeep", CAMERA_STATE::Jeep},
                              {"JeepMove", CAMERA_STATE::JeepMove},
                              {"Death", CAMERA_STATE::Death},
                              {"Shop", CAMERA_STATE::Shop},
                              {"Win", CAMERA_STATE::Win},
                              {"LookBoss", CAMERA_STATE::LookBoss}})

}  // namespace game
