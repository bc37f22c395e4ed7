// PNG header reading: the size sits in the IHDR chunk right after the signature.
#include "platform/ui/TextureSize.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

namespace platform {

namespace {
constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Most significant byte first, whatever the host's byte order: 00 00 02 80 gives 640.
std::uint32_t bigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
}  // namespace

std::optional<TextureSize> readPngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Signature 8 bytes, chunk length 4, chunk type 4, width 4, height 4: 24 in all, so the pixel
    // data is never read.
    std::array<unsigned char, 24> head{};
    // A file that is missing or shorter than 24 bytes ends here.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    if (!std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin())) return std::nullopt;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
    const std::uint32_t w = bigEndian(&head[16]);
    const std::uint32_t h = bigEndian(&head[20]);
    // 65536 itself still passes; the limit keeps the casts to int in range.
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return std::nullopt;
    return TextureSize{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace platform
