// Loaded models kept on disk for the next run: parsing the glTF of the models a scene names is
// most of a headless start, so a .glb file's bytes (with the load options) key a file holding
// the ModelAsset as loaded. A cache file that is damaged or was written for other bytes is
// ignored with a line and the model parsed again; one that cannot be written costs a line and
// nothing else.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/ModelAsset.h"

namespace platform {

struct ModelLoadOptions;

class ModelCache {
public:
    // `log` takes the cache's lines.
    ModelCache(std::filesystem::path dir, std::function<void(const std::string&)> log);

    static std::uint64_t keyOf(const std::vector<std::uint8_t>& fileBytes, const ModelLoadOptions& options);
    std::filesystem::path fileOf(std::uint64_t key) const;

    // The model kept under `key`, named `label` in messages; null when there is none or it is
    // damaged (after a line).
    std::shared_ptr<const ModelAsset> read(std::uint64_t key, const std::string& label) const;
    void write(std::uint64_t key, const ModelAsset& asset) const;

private:
    std::filesystem::path dir_;
    std::function<void(const std::string&)> log_;
};

// Why `asset` cannot be drawn or posed (an index out of range, lists that do not match), or
// empty when it holds together.
std::string modelProblem(const ModelAsset& asset);

}  // namespace platform
