// GltfFile: tinygltf and stb_image compiled here, once. stb_image_write stays PngWriter's alone,
// so this file leaves the library's glTF writing out.
#include "platform/render/GltfFile.h"

#include <filesystem>
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wtype-limits"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
#endif
#include <stb_image.h>
#include <tiny_gltf.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform::gltf {
namespace {

// Checks a picture's header and size; decodes it to RGBA8 only when asked.
bool loadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void* user) {
    // The pointer is the options copy that parse registers along with this callback.
    const auto& options = *static_cast<const ParseOptions*>(user);
    int w = 0, h = 0, channels = 0;
    const std::string which = "images[" + std::to_string(index) + "]";
    // Only the header is read here, so the size limit is applied before any memory is spent on
    // pixels: a small file can still announce a huge picture.
    if (!stbi_info_from_memory(bytes, size, &w, &h, &channels)) {
        *err = which + ": not a PNG picture (" + stbi_failure_reason() + ")";
        return false;
    }
    if (w <= 0 || h <= 0 || w > options.maxTextureSide || h > options.maxTextureSide) {
        *err = which + ": " + std::to_string(w) + "x" + std::to_string(h) + " pixels, over the texture cap of " +
               std::to_string(options.maxTextureSide) + "x" + std::to_string(options.maxTextureSide);
        return false;
    }
    // The description is filled in even when nothing is decoded. It says four 8-bit channels
    // whatever the file holds, because the decode below asks for RGBA.
    image->width = w;
    image->height = h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    // Without decoding, the size is known but the pixel buffer is left unfilled.
    if (!options.decodeTextures) return true;
    stbi_uc* pixels = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
    if (!pixels) {
        *err = which + ": the PNG picture is damaged (" + stbi_failure_reason() + ")";
        return false;
    }
    // Widening the width first keeps the whole product in size_t; a 1024x1024 picture takes
    // 4,194,304 bytes. The pixels are copied, so stb's own buffer can be freed right after.
    image->image.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

// Files a .gltf names: only plain names in its own folder, each under the file cap.
bool fileExists(const std::string& path, void* user) {
    const auto& options = *static_cast<const ParseOptions*>(user);
    const std::filesystem::path p(path);
    std::error_code ec;
    // The parent must equal the folder exactly: with folder "models/ship", "models/ship/hull.bin"
    // passes, while "models/ship/tex/hull.png" and "models/ship/../hull.bin" do not. An empty
    // folder refuses every file. The error code keeps a failed lookup from throwing; it just
    // counts as no file.
    return !options.folder.empty() && p.parent_path() == std::filesystem::path(options.folder) &&
           std::filesystem::is_regular_file(p, ec);
}

// Paths stay as written, so the folder comparison in fileExists sees the same text that is later
// opened.
std::string expandPath(const std::string& path, void*) { return path; }

bool readFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    const auto& options = *static_cast<const ParseOptions*>(user);
    // The folder rule is applied again here, so a read does not depend on the library having asked
    // fileExists first.
    if (!fileExists(path, user)) {
        *err = "\"" + std::filesystem::path(path).filename().string() + "\" is not a file beside the model";
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The size is compared before the contents are loaded. With the default cap of 0, only an
    // empty file gets through.
    if (ec || size > options.maxFileBytes) {
        *err = "\"" + std::filesystem::path(path).filename().string() + "\" is over the file cap of " +
               std::to_string(options.maxFileBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Fills the write slot of the callback table with a function that reports an error and touches no
// file.
bool refuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    *err = "models are never written";
    return false;
}

}  // namespace

bool parse(const std::vector<std::uint8_t>& bytes, const ParseOptions& options, tinygltf::Model& out,
           std::string& error) {
    tinygltf::TinyGLTF library;
    // The callbacks take a non-const pointer, hence a copy. It must outlive the load call below,
    // since both the image loader and the file callbacks read it through that pointer.
    ParseOptions opts = options;
    library.SetImageLoader(&loadImage, &opts);
    library.SetFsCallbacks({&fileExists, &expandPath, &readFile, &refuseWrite, &opts});
    std::string err, warn;
    const auto size = static_cast<unsigned int>(bytes.size());
    const bool ok = opts.binary
                        ? library.LoadBinaryFromMemory(&out, &err, &warn, bytes.data(), size, opts.folder)
                        : library.LoadASCIIFromString(&out, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                      size, opts.folder);
    // Warnings are collected but not passed on when the parse succeeds.
    if (ok) return true;
    // The library's messages may run over several lines: keep the first that says anything.
    std::string line;
    // Lines made only of spaces, carriage returns and dots shrink to nothing and are skipped. For
    // "\nBad header.\n" the first pass yields an empty line, and the second yields "Bad header",
    // which ends the loop. A last line without a newline runs to the end of the text.
    for (std::size_t start = 0; start < err.size() && line.empty();) {
        const std::size_t end = std::min(err.find('\n', start), err.size());
        line = err.substr(start, end - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '.')) line.pop_back();
        start = end + 1;
    }
    error = line.empty() ? "not a glTF file the loader can read" : line;
    return false;
}

}  // namespace platform::gltf
