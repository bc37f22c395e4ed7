// Label: parses its text into runs lazily, again only after a change.
#include "platform/ui/Label.h"

#include "platform/core/Engine.h"
#include "platform/ui/Texts.h"

namespace platform {

void Label::onCreate() {
    if (!textKey.empty()) engine().service<Texts>().show(*this);
}

const std::vector<TextRun>& Label::runs() const {
    const TextStyle style = baseStyle();
    // The inputs are public fields that change without notice, so the cached runs are checked
    // against copies of them.
    if (parsed_ && parsedText_ == text && parsedStyle_ == style && parsedRich_ == richText) return runs_;
    if (richText) {
        runs_ = parseRichText(text, style);
    } else {
        runs_.clear();
        // Empty text gives no runs at all, matching parseRichText, which drops empty ones.
        if (!text.empty()) runs_.push_back({text, style});
    }
    parsedText_ = text;
    parsedStyle_ = style;
    parsedRich_ = richText;
    parsed_ = true;
    return runs_;
}

RIDGELINE_COMPONENT(Label)

}  // namespace platform
