// Label: a line (or lines, split at '\n') of UTF-8 text with the rich-text subset of RichText.h.
// The renderer rasterises the runs; this holds the text and its parsed runs. With a `textKey` the
// text comes from the texts service's table (Texts.h), filled from `textValues`, as the label is
// made (disabled or not) and when the language changes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Color.h"
#include "platform/ui/RichText.h"

namespace platform {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
RIDGELINE_ENUM(TextAlign, {{"TopLeft", TextAlign::TopLeft},
                           {"Top", TextAlign::Top},
                           {"TopRight", TextAlign::TopRight},
                           {"Left", TextAlign::Left},
                           {"Center", TextAlign::Center},
                           {"Right", TextAlign::Right},
                           {"BottomLeft", TextAlign::BottomLeft},
                           {"Bottom", TextAlign::Bottom},
                           {"BottomRight", TextAlign::BottomRight}})

class Label : public Component {
public:
    std::string text;
    std::string textKey;
    std::vector<std::pair<std::string, std::string>> textValues;  // run time: "{name}" -> value
    int fontSize = 40;  // reference pixels; the canvas scale applies
    Color color{1, 1, 1, 1};
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    bool richText = true;       // parse tags; false shows the text as it is
    bool raycastTarget = true;  // takes part in pointer ray casts

    void onCreate() override;

    // The text as styled runs (parsed again only when text or base style changed).
    const std::vector<TextRun>& runs() const;
    TextStyle baseStyle() const { return {color, bold, fontSize}; }

    static void describe(Fields<Label>& f) {
        f.field("text", &Label::text);
        f.field("textKey", &Label::textKey);
        f.field("fontSize", &Label::fontSize);
        f.field("color", &Label::color);
        f.field("bold", &Label::bold);
        f.field("alignment", &Label::alignment);
        f.field("richText", &Label::richText);
        f.field("raycastTarget", &Label::raycastTarget);
    }

private:
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable TextStyle parsedStyle_;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
};

}  // namespace platform
