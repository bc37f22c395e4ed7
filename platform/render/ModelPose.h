// ModelPose: a model's nodes placed at one moment: clips sampled at a time, two poses blended for
// a cross-fade, and node matrices in the model's own space (every node, or one node's chain).
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/ModelAsset.h"

namespace platform {

// Each node's local placement, indexed as ModelAsset::nodes.
struct ModelPose {
    std::vector<Vec3> translation;
    std::vector<Quat> rotation;
    std::vector<Vec3> scale;
};

// The nodes' rest placements.
void restPose(const ModelAsset& model, ModelPose& pose);

// A clip's own time for `seconds` since it started: looping wraps around its duration, once stays
// at its end.
float clipTime(const ModelClip& clip, float seconds, bool loop);

// One channel's value at `t` (clip time): held before the first key and after the last, linear
// between keys (rotations by the shorter nlerp), or the earlier key's value for step keys.
glm::vec4 sampleChannel(const ModelChannel& channel, float t);

// Lays the clip's channels at clip time `t` over `pose` (nodes it does not animate keep theirs).
void applyClip(const ModelClip& clip, float t, ModelPose& pose);
// The same for the nodes marked in `only` (indexed as the nodes; the chain of one node).
void applyClip(const ModelClip& clip, float t, const std::vector<bool>& only, ModelPose& pose);

// `a` towards `b` by `weight` (0: a, 1: b), into `a`.
void blendPose(ModelPose& a, const ModelPose& b, float weight);

// One moment of a model's animation: a clip at its time, fading in (by `weight`) over another.
// No clip: the rest pose.
struct PoseSample {
    const ModelClip* clip = nullptr;
    float time = 0;
    const ModelClip* from = nullptr;
    float fromTime = 0;
    float weight = 1;
    const ModelClip* overlay = nullptr;  // played over the blend above, by its own weight
    float overlayTime = 0;
    float overlayWeight = 0;
    bool operator==(const PoseSample&) const = default;
};

// Every node's placement at that moment.
void samplePose(const ModelAsset& model, const PoseSample& sample, ModelPose& pose);
// One node's matrix in the model's space at that moment, working out its chain alone.
glm::mat4 sampleNodeMatrix(const ModelAsset& model, const PoseSample& sample, int node);

glm::mat4 localMatrix(const ModelPose& pose, int node);
// Every node's matrix in the model's space (nodes come parents first).
void modelMatrices(const ModelAsset& model, const ModelPose& pose, std::vector<glm::mat4>& out);
// One node's matrix in the model's space, from its chain alone.
glm::mat4 nodeModelMatrix(const ModelAsset& model, const ModelPose& pose, int node);

}  // namespace platform
