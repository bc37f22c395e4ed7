// The models' meshes and textures on the GPU: uploaded the first time an asset is drawn and kept
// while the window lives, one vertex array and index buffer per primitive.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/ModelAsset.h"
#include "platform/render/gl/GlHandle.h"

namespace platform::gl {

struct GpuPrimitive {
    VertexArray vao;
    Buffer vertices;
    Buffer indices;
    GLsizei count = 0;
    int material = -1;
};

struct GpuModel {
    std::string file;                                // what it was made from, to notice a new asset
    std::vector<std::vector<GpuPrimitive>> meshes;   // per ModelAsset::meshes
    std::vector<Texture> textures;                   // per ModelAsset::textures
};

class GpuModels {
public:
    GpuModels();
    const GpuModel& get(const ModelAsset& asset);
    // A 1x1 white texture: what an untextured surface multiplies by.
    GLuint white() const { return white_.get(); }

private:
    std::unordered_map<const ModelAsset*, std::unique_ptr<GpuModel>> models_;
    Texture white_;
};

}  // namespace platform::gl
