// The labels' rich-text subset: <color=#rrggbb> (or #rrggbbaa), <b> and <size=n>, nestable.
// Each tag must be closed by its own closing tag in nesting order; a tag that is unknown, has a
// bad value, or has no partner is kept as plain text, so a typo shows rather than vanishes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace platform {

struct TextStyle {
    Color color{1, 1, 1, 1};
    bool bold = false;
    int size = 40;  // reference pixels
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A stretch of UTF-8 text drawn in one style.
struct TextRun {
    std::string text;
    TextStyle style;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Neighbouring runs of equal style are merged; empty runs are dropped.
std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base);

}  // namespace platform
