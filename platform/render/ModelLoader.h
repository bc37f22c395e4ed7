// ModelLoader: reads a glTF 2.0 file (.glb, or .gltf with its files beside it) into a ModelAsset in
// the world's convention, checking everything it reads. A file that is missing, not glTF, damaged
// or over a cap is refused with one line naming the file and what is wrong.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/ModelAsset.h"

namespace platform {

// The caps a model file must keep (a phone's budgets, with room to spare).
struct ModelLimits {
    std::size_t maxFileBytes = 16u << 20;
    std::size_t maxVertices = 200000;  // all primitives together
    std::size_t maxIndices = 600000;
    int maxTextureSide = 1024;
    std::size_t maxNodes = 1024;
    std::size_t maxKeys = 200000;  // all channels' keys together
};

struct ModelLoadOptions {
    // Headless runs never draw, so by default pictures are only checked (header and size) and
    // their pixels stay undecoded; a window asks for the pixels.
    bool decodeTextures = false;
    ModelLimits limits;
};

class ModelCache;

// `label` names the file in messages. Null with `error` set when the file is refused. With a
// cache, a .glb loaded before comes from it, and one loaded now goes into it.
std::shared_ptr<const ModelAsset> loadModelFile(const std::filesystem::path& file, const std::string& label,
                                                const ModelLoadOptions& options, std::string* error,
                                                const ModelCache* cache = nullptr);
// The same from bytes already read (`binary`: a .glb).
std::shared_ptr<const ModelAsset> loadModelBytes(const std::vector<std::uint8_t>& bytes, bool binary,
                                                 const std::string& label, const ModelLoadOptions& options,
                                                 std::string* error);

}  // namespace platform
