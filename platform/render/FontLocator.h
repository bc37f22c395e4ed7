// Finds the font file for the game's text through fontconfig. The labels are Chinese, so the
// match must cover a Chinese character; a Latin fallback font is refused, not used.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct FontFile {
    std::filesystem::path path;
    int index = 0;  // face index inside a collection (.ttc)
};

inline constexpr std::string_view kChineseFontPattern = ":lang=zh-cn";

// The best match for a fontconfig pattern that has a glyph for `mustCover`. nullopt, with the
// reason in `error`, when fontconfig finds nothing or only a font without that glyph.
std::optional<FontFile> locateFont(std::string_view pattern, char32_t mustCover, std::string* error);

}  // namespace platform
