// ModelAsset: a model file as the engine keeps it once loaded: meshes, materials, decoded
// textures, the node tree, skins and animation clips. Everything is already in the world's
// convention (left-handed, +x right, +y up, +z forward, metres); the loader mirrors the file's
// axes once, so nothing downstream ever converts again. Plain data, shared read-only by every
// object that shows the model.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace platform {

// One vertex of a model's mesh. Unskinned meshes leave joints and weights zero.
struct ModelVertex {
    Vec3 position{0.f};
    Vec3 normal{0, 1, 0};
    glm::vec2 uv{0.f};
    std::array<std::uint8_t, 4> joints{0, 0, 0, 0};  // indices into the node's skin's joint list
    glm::vec4 weights{0.f};                          // sum to 1 on skinned meshes
};

// Indexed triangles, counter-clockwise seen from the outside, in one material.
struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;
    int material = -1;  // into ModelAsset::materials; -1: a plain white surface
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

// RGBA8, rows from the top.
struct ModelTexture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct ModelMaterial {
    std::string name;
    Color baseColor{1, 1, 1, 1};
    int baseColorTexture = -1;  // into ModelAsset::textures; multiplies baseColor
    float metallic = 0;
    float roughness = 1;
};

// A node's rest transform and place in the tree. Nodes are listed parents first.
struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vec3 translation{0.f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.f};
    int mesh = -1;  // into ModelAsset::meshes
    int skin = -1;  // into ModelAsset::skins; a skinned mesh follows its joints, not its node
};

struct ModelSkin {
    std::string name;
    std::vector<int> joints;                 // node indices, at most kMaxJoints
    std::vector<glm::mat4> inverseBind;      // one per joint
    static constexpr int kMaxJoints = 64;
};

enum class ChannelPath { Translation, Rotation, Scale };
enum class Interpolation { Linear, Step };

// One animated property of one node: key times in seconds (ascending) and a value per key
// (xyz for translation and scale, a quaternion as x, y, z, w for rotation).
struct ModelChannel {
    int node = -1;
    ChannelPath path = ChannelPath::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    std::vector<glm::vec4> values;
};

struct ModelClip {
    std::string name;
    float duration = 0;  // the last key time of any channel
    std::vector<ModelChannel> channels;
    // Per node (indexed as ModelAsset::nodes): its translation, rotation and scale channel in
    // `channels`, or -1, so that one node's chain is posed without a search. Empty: search.
    std::vector<std::array<int, 3>> nodeChannels;
};

struct ModelAsset {
    std::string file;  // the resource path it was loaded from, for messages
    std::vector<ModelNode> nodes;
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelTexture> textures;
    std::vector<ModelSkin> skins;
    std::vector<ModelClip> clips;

    // -1 when there is none of that name.
    int findNode(std::string_view name) const {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].name == name) return static_cast<int>(i);
        return -1;
    }
    int findClip(std::string_view name) const {
        for (size_t i = 0; i < clips.size(); ++i)
            if (clips[i].name == name) return static_cast<int>(i);
        return -1;
    }
    int findMaterial(std::string_view name) const {
        for (size_t i = 0; i < materials.size(); ++i)
            if (materials[i].name == name) return static_cast<int>(i);
        return -1;
    }
};

// One model instance as the renderer draws it this frame. `nodeMatrices` holds every node's
// transform in the model's own space for the current pose (rest pose when not animated);
// the object's transform `world` places the model. A skinned mesh's joint matrix j is
// world * nodeMatrices[skin.joints[j]] * skin.inverseBind[j]; an unskinned mesh is drawn with
// world * nodeMatrices[node]. `materialColors` has one base colour per material, with the
// object's tints applied.
struct ModelDraw {
    const ModelAsset* asset = nullptr;
    glm::mat4 world{1};
    const std::vector<glm::mat4>* nodeMatrices = nullptr;
    const std::vector<Color>* materialColors = nullptr;
    bool castsShadow = true;
    Color rim{0, 0, 0, 0};
};

}  // namespace platform
