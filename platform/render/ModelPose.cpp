// ModelPose: clip sampling and blending.
#include "platform/render/ModelPose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

Quat asQuat(const glm::vec4& v) { return Quat(v.w, v.x, v.y, v.z); }

// Normalised linear interpolation the shorter way round: keys and fades span small angles, where
// it matches a slerp closely (exactly halfway) at a fraction of the cost.
Quat nlerp(const Quat& a, const Quat& b, float t) {
    const float u = 1 - t, v = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0 ? -t : t;
    const float x = a.x * u + b.x * v, y = a.y * u + b.y * v, z = a.z * u + b.z * v, w = a.w * u + b.w * v;
    const float inv = 1 / std::sqrt(x * x + y * y + z * z + w * w);
    return Quat(w * inv, x * inv, y * inv, z * inv);
}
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
    return asVec(nlerp(asQuat(c.values[k]), asQuat(c.values[k + 1]), f));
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
        a.rotation[i] = nlerp(a.rotation[i], b.rotation[i], w);
        a.scale[i] = glm::mix(a.scale[i], b.scale[i], w);
    }
}

void samplePose(const ModelAsset& model, const PoseSample& s, ModelPose& pose) {
    restPose(model, pose);
    const bool overlaid = s.overlay && s.overlayWeight > 0;
    ModelPose over;
    if (overlaid) {
        over = pose;
        applyClip(*s.overlay, s.overlayTime, over);
    }
    if (s.clip && s.from && s.weight < 1) {
        ModelPose target = pose;
        applyClip(*s.from, s.fromTime, pose);
        applyClip(*s.clip, s.time, target);
        blendPose(pose, target, s.weight);
    } else if (s.clip) {
        applyClip(*s.clip, s.time, pose);
    }
    if (overlaid) blendPose(pose, over, s.overlayWeight);
}

namespace {

struct Placement {
    Vec3 translation;
    Quat rotation;
    Vec3 scale;
};

void applyTo(Placement& p, const ModelChannel& c, float t) {
    const glm::vec4 v = sampleChannel(c, t);
    switch (c.path) {
        case ChannelPath::Translation: p.translation = Vec3(v); break;
        case ChannelPath::Rotation: p.rotation = asQuat(v); break;
        case ChannelPath::Scale: p.scale = Vec3(v); break;
    }
}

Placement sampleNode(const ModelNode& rest, const ModelClip* clip, float t, int node) {
    Placement p{rest.translation, rest.rotation, rest.scale};
    if (!clip) return p;
    if (static_cast<std::size_t>(node) < clip->nodeChannels.size()) {
        for (const int c : clip->nodeChannels[node])
            if (c >= 0) applyTo(p, clip->channels[c], t);
        return p;
    }
    for (const ModelChannel& c : clip->channels)
        if (c.node == node) applyTo(p, c, t);
    return p;
}

glm::mat4 compose(const Vec3& t, const Quat& r, const Vec3& s) {
    glm::mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(t, 1);
    return m;
}

}  // namespace

glm::mat4 sampleNodeMatrix(const ModelAsset& model, const PoseSample& s, int node) {
    // Up the chain as a translation and a rotation while no node scales (bones do not), which
    // costs a fraction of the matrix products; from the first scaling node on, as matrices.
    Vec3 t(0.f);
    Quat r(1, 0, 0, 0);
    bool unscaled = true;
    glm::mat4 m(1);
    for (int n = node; n >= 0; n = model.nodes[n].parent) {
        Placement p = sampleNode(model.nodes[n], s.clip, s.time, n);
        if (s.clip && s.from && s.weight < 1) {
            const Placement a = sampleNode(model.nodes[n], s.from, s.fromTime, n);
            const float w = clamp01(s.weight);
            p = {glm::mix(a.translation, p.translation, w), nlerp(a.rotation, p.rotation, w), glm::mix(a.scale, p.scale, w)};
        }
        if (s.overlay && s.overlayWeight > 0) {
            const Placement o = sampleNode(model.nodes[n], s.overlay, s.overlayTime, n);
            const float w = clamp01(s.overlayWeight);
            p = {glm::mix(p.translation, o.translation, w), nlerp(p.rotation, o.rotation, w), glm::mix(p.scale, o.scale, w)};
        }
        if (unscaled && p.scale == Vec3(1.f)) {
            t = p.translation + p.rotation * t;
            r = p.rotation * r;
            continue;
        }
        if (unscaled) m = compose(t, r, Vec3(1.f));
        unscaled = false;
        m = compose(p.translation, p.rotation, p.scale) * m;
    }
    return unscaled ? compose(t, r, Vec3(1.f)) : m;
}

glm::mat4 localMatrix(const ModelPose& pose, int node) {
    return compose(pose.translation[node], pose.rotation[node], pose.scale[node]);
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
