// The rich-text parser: tokenise into text and tags, pair each closing tag with the innermost
// open tag of its kind, then emit runs; tags left without a partner become text again.
#include "platform/ui/RichText.h"

#include <optional>

namespace platform {

namespace {

enum class TagKind { Bold, Color, Size };

// source points into the text being parsed and owns nothing, so tokens must not outlive that text.
// color and size are set only on opening tags of the matching kind.
struct Token {
    enum Type { Text, Open, Close } type = Text;
    std::string_view source;  // the characters as written
    TagKind kind = TagKind::Bold;
    Color color;
    int size = 0;
    // Set by pairTags; a tag that stays unpaired is printed as written.
    bool paired = false;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa"; the alpha of a six-digit colour is left to the surrounding style.
std::optional<Color> parseHexColor(std::string_view v, float alpha) {
    // The fixed lengths also guarantee that each digit in the loop below has its partner at i + 1.
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    float c[4] = {0, 0, 0, alpha};
    // Seven characters fill c[0] to c[2] and leave the given alpha in c[3]; nine overwrite it too.
    // The pair "80" becomes 8 * 16 + 0 = 128, about 0.502.
    for (std::size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
        const int hi = hexDigit(v[i]), lo = hexDigit(v[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

std::optional<int> parseSize(std::string_view v) {
    // Four digits cap the value at 9999, so n cannot overflow. "0040" is read as 40, while "0" is
    // refused below.
    if (v.empty() || v.size() > 4) return std::nullopt;
    int n = 0;
    for (char ch : v) {
        if (ch < '0' || ch > '9') return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    if (n <= 0) return std::nullopt;
    return n;
}

// A tag from the text between '<' and '>', or nullopt when it is not one of ours.
std::optional<Token> parseTag(std::string_view body, std::string_view source) {
    Token t;
    t.source = source;
    const bool closing = !body.empty() && body[0] == '/';
    if (closing) body.remove_prefix(1);
    const std::size_t eq = body.find('=');
    // Without '=' eq is npos, and substr then takes the whole rest as the name.
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
    // Kept apart from value so that "<b=>", with an empty value, is still refused.
    const bool hasValue = eq != std::string_view::npos;
    if (name == "b") {
        t.kind = TagKind::Bold;
    } else if (name == "color") {
        t.kind = TagKind::Color;
    } else if (name == "size") {
        t.kind = TagKind::Size;
    } else {
        return std::nullopt;
    }
    t.type = closing ? Token::Close : Token::Open;
    if (closing || t.kind == TagKind::Bold) {
        if (hasValue) return std::nullopt;
        return t;
    }
    if (!hasValue) return std::nullopt;
    if (t.kind == TagKind::Size) {
        const auto n = parseSize(value);
        if (!n) return std::nullopt;
        t.size = *n;
    } else {
        // The colour's alpha is filled in when the tag is applied.
        const auto c = parseHexColor(value, -1);
        if (!c) return std::nullopt;
        t.color = *c;
    }
    return t;
}

std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> out;
    std::size_t textStart = 0, i = 0;
    // Emits the pending text from textStart up to end, or nothing when two tags touch.
    const auto flushText = [&](std::size_t end) {
        if (end <= textStart) return;
        Token t;
        t.source = text.substr(textStart, end - textStart);
        out.push_back(t);
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        const std::size_t nextOpen = text.find('<', i + 1);
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;  // a lone '<' is just a character
            continue;
        }
        auto tag = parseTag(text.substr(i + 1, close - i - 1), text.substr(i, close - i + 1));
        if (!tag) {
            // Steps over the '<' only and leaves textStart alone, so the unknown tag stays inside
            // the surrounding text.
            ++i;
            continue;
        }
        flushText(i);
        out.push_back(*tag);
        i = close + 1;
        textStart = i;
    }
    flushText(text.size());
    return out;
}

// A closing tag is compared with the innermost open tag only. In "<b><size=20>x</b></size>" the
// "</b>" meets size and stays unpaired, then "</size>" pairs, so "<b>" is shown in the base style
// and "x</b>" at size 20.
void pairTags(std::vector<Token>& tokens) {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.type == Token::Open) {
            open.push_back(i);
        } else if (t.type == Token::Close && !open.empty() && tokens[open.back()].kind == t.kind) {
            tokens[open.back()].paired = true;
            t.paired = true;
            open.pop_back();
        }
    }
}

TextStyle applied(const Token& t, TextStyle s) {
    switch (t.kind) {
        case TagKind::Bold: s.bold = true; break;
        case TagKind::Size: s.size = t.size; break;
        case TagKind::Color: {
            // A negative alpha marks a six-digit colour. Inside a style with alpha 0.5, "#ff0000"
            // keeps 0.5, while "#ff0000ff" sets 1.
            const float alpha = t.color.a < 0 ? s.color.a : t.color.a;
            s.color = Color{t.color.r, t.color.g, t.color.b, alpha};
            break;
        }
    }
    return s;
}

void append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
    if (text.empty()) return;
    // Joins an unpaired tag with the text around it when their styles match, so it does not split
    // the run.
    if (!runs.empty() && runs.back().style == style) {
        runs.back().text += text;
    } else {
        runs.push_back({std::string(text), style});
    }
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base) {
    std::vector<Token> tokens = tokenize(text);
    pairTags(tokens);
    std::vector<TextRun> runs;
    // The bottom entry is the base style. Paired tags are strictly nested, so each pop matches an
    // earlier push and back() always has an entry.
    std::vector<TextStyle> styles{base};
    for (const Token& t : tokens) {
        if (t.type == Token::Text || !t.paired) {
            append(runs, t.source, styles.back());
        } else if (t.type == Token::Open) {
            // Builds on the enclosing style, so nested tags add up and the pop brings back the
            // outer one.
            styles.push_back(applied(t, styles.back()));
        } else {
            styles.pop_back();
        }
    }
    return runs;
}

}  // namespace platform
