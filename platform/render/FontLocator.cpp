// fontconfig lookup: parse the pattern, substitute defaults, take the best match and check its
// character set.
#include "platform/render/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <memory>

namespace platform {
namespace {

// Resolves a fontconfig pattern to a file and a face index, in a configuration loaded for the
// call. The configuration and patterns are held by unique_ptrs, which free them on each return and
// skip null, while strings and character sets read from the match stay owned by it. A failure at
// any step leaves through one helper that fills in the reason.
struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

std::string hexOf(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

}  // namespace

std::optional<FontFile> locateFont(std::string_view pattern, char32_t mustCover, std::string* error) {
    // The caller may pass a null `error` to ignore the reason.
    auto fail = [&](std::string why) -> std::optional<FontFile> {
        if (error) *error = "font: " + why + " (install fonts-wqy-microhei)";
        return std::nullopt;
    };
    const ConfigPtr config(FcInitLoadConfigAndFonts());
    if (!config) return fail("fontconfig could not load its configuration");
    // A string_view need not end in a zero byte, which FcNameParse relies on.
    const std::string name(pattern);
    const PatternPtr pat(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
    if (!pat) return fail("bad fontconfig pattern \"" + name + "\"");
    // Both substitutions must come before FcFontMatch, which expects a pattern already completed
    // by the configuration's rules and the defaults.
    FcConfigSubstitute(config.get(), pat.get(), FcMatchPattern);
    FcDefaultSubstitute(pat.get());
    FcResult result = FcResultNoMatch;
    const PatternPtr match(FcFontMatch(config.get(), pat.get(), &result));
    if (!match) return fail("no font matches \"" + name + "\"");

    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        return fail("the match for \"" + name + "\" has no file");
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    // Matching picks the closest font, not necessarily one that meets the whole pattern, so the
    // character is looked up in the font's own set.
    FcCharSet* chars = nullptr;
    const std::string path(reinterpret_cast<const char*>(file));
    if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &chars) != FcResultMatch || !chars ||
        !FcCharSetHasChar(chars, static_cast<FcChar32>(mustCover)))
        return fail("the best match for \"" + name + "\", " + path + ", has no glyph for " + hexOf(mustCover));
    return FontFile{path, index};
}

}  // namespace platform
