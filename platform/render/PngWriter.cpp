// PNG output through stb_image_write, compiled privately into this file.
#include "platform/render/PngWriter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstring>

namespace platform {

// Checks the buffer, copies it into top-first row order and hands it to stb as four-channel PNG
// data; the caller's pixels stay untouched.
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              bool bottomUp, std::string* error) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // The sign tests come first because a negative width makes `row` wrap to a huge value. A
    // buffer larger than needed is accepted, and its tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < row * static_cast<std::size_t>(height)) {
        if (error) *error = "screenshot: no pixels to write";
        return false;
    }
    std::vector<std::uint8_t> topDown(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(row * height));
    // Mirrors the rows: with height 3, output row 0 comes from input row 2, and row 1 stays in
    // place.
    if (bottomUp)
        for (int y = 0; y < height; ++y)
            std::memcpy(topDown.data() + row * y, rgba.data() + row * (height - 1 - y), row);
    // The last argument is the distance between rows in bytes, not pixels.
    if (!stbi_write_png(file.c_str(), width, height, 4, topDown.data(), static_cast<int>(row))) {
        if (error) *error = "screenshot: cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace platform
