// The pixel size of a texture file, as the immediate-mode GUI needs it to place a texture.
#pragma once

#include <filesystem>
#include <optional>

namespace platform {

struct TextureSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const TextureSize&, const TextureSize&) = default;
};

// Reads the size from a PNG file's header; nullopt when the file is missing or not a PNG.
std::optional<TextureSize> readPngSize(const std::filesystem::path& file);

}  // namespace platform
