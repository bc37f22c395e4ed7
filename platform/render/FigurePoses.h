// The primitive figure and its procedural poses: a box torso, a sphere head and capsule limbs in
// two segments each, placed by joint angles that depend on the pose and the time spent in it.
// Local space of the figure: origin between the feet, +y up, +z the way it faces.
#pragma once

#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Fields.h"
#include "platform/math/Math.h"
#include "platform/render/PrimitiveMesh.h"

namespace platform {

enum class FigurePose {
    Standing,
    Running,
    Crouched,
    Aiming,
    FallBackward,
    FallForward,
    FallSideways,
    Hanging,     // from a rope, hands above the head
    MountedGun,  // standing behind a mounted gun, both hands forward
    Cheering,
};
RIDGELINE_ENUM(FigurePose, {{"Standing", FigurePose::Standing},
                            {"Running", FigurePose::Running},
                            {"Crouched", FigurePose::Crouched},
                            {"Aiming", FigurePose::Aiming},
                            {"FallBackward", FigurePose::FallBackward},
                            {"FallForward", FigurePose::FallForward},
                            {"FallSideways", FigurePose::FallSideways},
                            {"Hanging", FigurePose::Hanging},
                            {"MountedGun", FigurePose::MountedGun},
                            {"Cheering", FigurePose::Cheering}})

enum class FigurePart { Torso, Head, UpperArm, Forearm, Thigh, Shin, Helmet };

struct PlacedPart {
    FigurePart part;
    PrimitiveMesh mesh;
    glm::mat4 local;  // unit primitive to figure space
};

struct FigureLayout {
    std::vector<PlacedPart> parts;
    Vec3 rightHand{0, 0, 0};          // figure space
    Vec3 rightForearmDir{0, -1, 0};   // the way the right forearm points, unit
    Vec3 headCentre{0, 0, 0};
};

// Seconds a fall takes to reach the ground.
inline constexpr float kFallSeconds = 0.6f;

// The figure in `pose` after `seconds` in it, for a figure `height` metres tall.
FigureLayout layFigure(FigurePose pose, float seconds, float height = 1.8f);

struct FigureHand {
    Vec3 position{0, 0, 0};        // figure space
    Vec3 forearmDir{0, -1, 0};     // unit
};

// The right hand of that layout alone, for what reads it every frame: the same numbers as the
// layout's `rightHand` and `rightForearmDir`, for a fraction of the work.
FigureHand rightHandOf(FigurePose pose, float seconds, float height = 1.8f);

}  // namespace platform
