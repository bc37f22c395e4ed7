// ModelPose: clip sampling and blending.
#include "platform/render/ModelPose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

Quat asQuat(const glm::vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
glm::vec4 asVec(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

void applyChannel(const ModelChannel& c, float t, ModelPose& pose) {
    const glm::vec4 v = sampleChannel(c, t);
    switch (c.path) {
        case ChannelPath::Translation: pose.translation[c.node] = Vec3(v); break;
        case ChannelPath::Rotation: pose.rotation[c.node] = asQuat(v); break;
        case ChannelPath::Scale: pose.scale[c.node] = Vec3(v); break;
    }
}

}  // namespace

void restPose(const ModelAsset& model, ModelPose& pose) {
    const std::size_t n = model.nodes.size();
    pose.translation.resize(n);
    pose.rotation.resize(n);
    pose.scale.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        pose.translation[i] = model.nodes[i].translation;
        pose.rotation[i] = model.nodes[i].rotation;
        pose.scale[i] = model.nodes[i].scale;
    }
}

float clipTime(const ModelClip& clip, float seconds, bool loop) {
    if (clip.duration <= 0 || seconds <= 0) return 0;
    if (!loop) return std::min(seconds, clip.duration);
    return std::fmod(seconds, clip.duration);
}

glm::vec4 sampleChannel(const ModelChannel& c, float t) {
    const auto& times = c.times;
    if (times.empty()) return {};
    if (t <= times.front()) return c.values.front();
    if (t >= times.back()) return c.values.back();
    // The last key at or before t.
    const std::size_t k = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
    if (c.interpolation == Interpolation::Step) return c.values[k];
    const float span = times[k + 1] - times[k];
    const float f = span > 0 ? (t - times[k]) / span : 0.0f;
    if (c.path != ChannelPath::Rotation) return glm::mix(c.values[k], c.values[k + 1], f);
    return asVec(slerpClamped(asQuat(c.values[k]), asQuat(c.values[k + 1]), f));
}

void applyClip(const ModelClip& clip, float t, ModelPose& pose) {
    for (const ModelChannel& c : clip.channels) applyChannel(c, t, pose);
}

void applyClip(const ModelClip& clip, float t, const std::vector<bool>& only, ModelPose& pose) {
    for (const ModelChannel& c : clip.channels)
        if (only[c.node]) applyChannel(c, t, pose);
}

void blendPose(ModelPose& a, const ModelPose& b, float weight) {
    const float w = clamp01(weight);
    for (std::size_t i = 0; i < a.translation.size(); ++i) {
        a.translation[i] = glm::mix(a.translation[i], b.translation[i], w);
        a.rotation[i] = slerpClamped(a.rotation[i], b.rotation[i], w);
        a.scale[i] = glm::mix(a.scale[i], b.scale[i], w);
    }
}

void samplePose(const ModelAsset& model, const PoseSample& s, ModelPose& pose) {
    restPose(model, pose);
    if (!s.clip) return;
    if (s.from && s.weight < 1) {
        ModelPose target = pose;
        applyClip(*s.from, s.fromTime, pose);
        applyClip(*s.clip, s.time, target);
        blendPose(pose, target, s.weight);
        return;
    }
    applyClip(*s.clip, s.time, pose);
}

namespace {

struct Placement {
    Vec3 translation;
    Quat rotation;
    Vec3 scale;
};

Placement sampleNode(const ModelNode& rest, const ModelClip* clip, float t, int node) {
    Placement p{rest.translation, rest.rotation, rest.scale};
    if (!clip) return p;
    for (const ModelChannel& c : clip->channels) {
        if (c.node != node) continue;
        const glm::vec4 v = sampleChannel(c, t);
        switch (c.path) {
            case ChannelPath::Translation: p.translation = Vec3(v); break;
            case ChannelPath::Rotation: p.rotation = asQuat(v); break;
            case ChannelPath::Scale: p.scale = Vec3(v); break;
        }
    }
    return p;
}

}  // namespace

glm::mat4 sampleNodeMatrix(const ModelAsset& model, const PoseSample& s, int node) {
    glm::mat4 m(1);
    for (int n = node; n >= 0; n = model.nodes[n].parent) {
        Placement p = sampleNode(model.nodes[n], s.clip, s.time, n);
        if (s.clip && s.from && s.weight < 1) {
            const Placement a = sampleNode(model.nodes[n], s.from, s.fromTime, n);
            const float w = clamp01(s.weight);
            p = {glm::mix(a.translation, p.translation, w), slerpClamped(a.rotation, p.rotation, w), glm::mix(a.scale, p.scale, w)};
        }
        m = glm::scale(glm::translate(glm::mat4(1), p.translation) * glm::mat4_cast(p.rotation), p.scale) * m;
    }
    return m;
}

glm::mat4 localMatrix(const ModelPose& pose, int node) {
    glm::mat4 m = glm::translate(glm::mat4(1), pose.translation[node]) * glm::mat4_cast(pose.rotation[node]);
    return glm::scale(m, pose.scale[node]);
}

void modelMatrices(const ModelAsset& model, const ModelPose& pose, std::vector<glm::mat4>& out) {
    out.resize(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const int parent = model.nodes[i].parent;
        const glm::mat4 local = localMatrix(pose, static_cast<int>(i));
        out[i] = parent < 0 ? local : out[parent] * local;
    }
}

glm::mat4 nodeModelMatrix(const ModelAsset& model, const ModelPose& pose, int node) {
    glm::mat4 m(1);
    for (int n = node; n >= 0; n = model.nodes[n].parent) m = localMatrix(pose, n) * m;
    return m;
}

}  // namespace platform
