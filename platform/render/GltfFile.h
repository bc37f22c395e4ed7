// GltfFile: the glTF library (tinygltf, with stb_image for PNG textures) compiled once, behind one
// call that parses a file's bytes. Only the model loader includes this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

namespace platform::gltf {

struct ParseOptions {
    bool binary = true;        // .glb; otherwise .gltf text
    std::string folder;        // where a .gltf's own buffer and image files lie ("" allows none)
    int maxTextureSide = 1024;  // wider or taller pictures are refused
    std::size_t maxFileBytes = 0;  // the cap for each file a .gltf names
    bool decodeTextures = false;   // false: check each picture's header and size only
};

// Parses `bytes` into `out`. False with one line (without the file's name) in `error`.
bool parse(const std::vector<std::uint8_t>& bytes, const ParseOptions& options, tinygltf::Model& out,
           std::string& error);

}  // namespace platform::gltf
