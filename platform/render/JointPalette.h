// The joint matrices of one skinned mesh of a model instance, packed as the skinning shader
// takes them: per joint the three rows of the affine matrix world * pose * inverse bind (12
// floats; the fourth row of an affine matrix is always 0 0 0 1, so it is never sent).
#pragma once

#include <vector>

#include "platform/render/ModelAsset.h"

namespace platform {

inline constexpr int kJointRowFloats = 12;

// Fills `rows` (resized to 12 floats a joint) for skin `skin` of `draw`'s asset. Joints past
// ModelSkin::kMaxJoints, or whose node the pose lacks, are left out: false then, and nothing to
// draw with.
bool packJointRows(const ModelDraw& draw, int skin, std::vector<float>& rows);

}  // namespace platform
