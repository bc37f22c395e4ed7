// Writes RGBA pixels to a PNG file (screenshots).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// `rgba` holds width x height pixels, rows top first unless `bottomUp` (as GL reads them).
// False, with the reason in `error`, when the file cannot be written.
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              bool bottomUp, std::string* error);

}  // namespace platform
