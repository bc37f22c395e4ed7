// Joint packing for the skinning shader.
#include "platform/render/JointPalette.h"

namespace platform {

// Each false return leaves the rows empty, so one bad joint discards the whole skin, not just
// itself.
bool packJointRows(const ModelDraw& draw, int skin, std::vector<float>& rows) {
    rows.clear();
    if (!draw.asset || !draw.nodeMatrices || skin < 0 || skin >= static_cast<int>(draw.asset->skins.size())) return false;
    const ModelSkin& s = draw.asset->skins[static_cast<std::size_t>(skin)];
    const std::vector<glm::mat4>& pose = *draw.nodeMatrices;
    if (s.joints.size() > static_cast<std::size_t>(ModelSkin::kMaxJoints) || s.inverseBind.size() != s.joints.size())
        return false;
    rows.resize(s.joints.size() * kJointRowFloats);
    for (std::size_t j = 0; j < s.joints.size(); ++j) {
        const int node = s.joints[j];
        if (node < 0 || static_cast<std::size_t>(node) >= pose.size()) {
            rows.clear();
            return false;
        }
        // Read right to left: inverse bind takes a vertex into the joint's space, the pose into
        // model space, then world places it.
        const glm::mat4 m = draw.world * pose[static_cast<std::size_t>(node)] * s.inverseBind[j];
        float* out = &rows[j * kJointRowFloats];
        // The translation, column 3, ends each row, at out[3], out[7] and out[11].
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) out[r * 4 + c] = m[c][r];  // glm is column-major
    }
    return true;
}

}  // namespace platform
