// The web page has no font configuration: the game's font is a file of the page's data package,
// cut down to the characters the game writes. It must still cover the character asked for.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/render/FontLocator.h"

namespace platform {

inline constexpr const char* kPackagedFont = "/fonts/game.ttf";

std::optional<FontFile> locateFont(std::string_view /*pattern*/, char32_t mustCover, std::string* error) {
    const auto fail = [error](const std::string& why) -> std::optional<FontFile> {
        if (error) *error = why;
        return std::nullopt;
    };
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return fail("font: FreeType did not start");
    FT_Face face = nullptr;
    const bool opened = FT_New_Face(library, kPackagedFont, 0, &face) == 0;
    const bool covers = opened && FT_Get_Char_Index(face, static_cast<FT_ULong>(mustCover)) != 0;
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!opened) return fail(std::string("font: cannot open the packaged font ") + kPackagedFont);
    if (!covers) return fail(std::string("font: the packaged font ") + kPackagedFont + " lacks a needed glyph");
    return FontFile{kPackagedFont, 0};
}

}  // namespace platform
