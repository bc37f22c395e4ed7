/*
 * Turns JSON text into a document through the parser's callbacks, and turns a refusal into a path
 * and a reason. A stack of open containers is the shared state: each value is stored into the
 * innermost one, and the same stack is walked to name the place when something fails. parseJson
 * looks for a NUL first, then runs the parser, and hands the document out only if no problem was
 * recorded. readJsonFile checks the file's kind and size before any of that.
 */
#include "platform/core/Json.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {

// Collects the steps from this one up to the top, then prints them in reverse. The chain "object",
// then ("children", 2), then "speed" gives "object.children[2].speed"; a step without a key adds
// only its index, with no dot.
std::string JsonPath::str() const {
    std::vector<const JsonPath*> steps;
    for (const JsonPath* p = this; p; p = p->parent_) steps.push_back(p);
    std::string out;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const JsonPath& s = **it;
        if (!s.key_.empty()) {
            if (!out.empty()) out += '.';
            out += s.key_;
        }
        if (s.index_ != kNoIndex) {
            out += '[';
            out += std::to_string(s.index_);
            out += ']';
        }
    }
    return out.empty() ? "$" : out;
}

namespace {

// Builds the document as the parser reads it and knows at every moment where in it the parser
// is, so that a problem can be placed.
class DocumentBuilder {
public:
    explicit DocumentBuilder(std::string_view text) : text_(text) {}

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool v) { return put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return put(Json(v)); }
    bool string(Json::string_t& v) { return put(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(Json::string_t& k) {
        // Last-wins would quietly drop a value the author wrote, so a repeated key is refused.
        if (open_.back().value->contains(k)) {
            // The key is copied, not moved, because the message below still needs it. Setting it
            // before fail() makes the reported path end in the repeated key.
            open_.back().key = k;
            open_.back().hasKey = true;
            fail("the key \"" + k + "\" appears twice in this object");
            return false;
        }
        open_.back().key = std::move(k);
        open_.back().hasKey = true;
        return true;
    }
    // The parser takes a NUL for the end of the text, so whatever follows one would go unread.
    bool refuseNul() {
        const std::size_t at = text_.find('\0');
        if (at == std::string_view::npos) return false;
        fail("malformed JSON (a NUL byte at " + lineAndColumn(at) + ")");
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        // Drops the library's tag, so "[json.exception.parse_error.101] parse error at ..." starts
        // at "parse error".
        if (const std::size_t end = what.find("] "); what.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
            what.erase(0, end + 2);
        // The library's id 406 is a number overflow. Its text gives no position, so the line and
        // column are added here.
        if (ex.id == 406)
            fail("a number too large for a double (" + what + " at " + lineAndColumn(position) + ")");
        else
            fail("malformed JSON (" + what + ")");
        return false;
    }

    Json& document() { return root_; }
    const std::optional<JsonProblem>& problem() const { return problem_; }

private:
    struct Open {
        // Points into the tree under root_. It stays valid because a container gains no items
        // while one of its own items is still open.
        Json* value;
        std::string key;  // objects: the key of the value being read
        bool hasKey = false;
    };

    // Stores the value in the innermost open container, or as the root when none is open, and
    // returns its final address, which open() keeps for filling a container in place.
    Json* place(Json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Open& o = open_.back();
        if (o.value->is_array()) {
            o.value->push_back(std::move(v));
            return &o.value->back();
        }
        Json& slot = (*o.value)[o.key];
        slot = std::move(v);
        // The pending key is used up, so a problem found before the next key is placed at the
        // object itself.
        o.hasKey = false;
        return &slot;
    }
    bool put(Json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(Json&& container) {
        // Tested before the push: 256 containers may be open at once and the 257th is refused,
        // with the path of the spot it would have taken.
        if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            fail("lists and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
            return false;
        }
        Json* v = place(std::move(container));
        open_.push_back({v, {}, false});
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    // The path of the value the parser is in: the open containers, and the key or the index
    // of the item being read in the innermost.
    std::string where() const {
        std::vector<JsonPath> steps;
        // Steps hold pointers to earlier steps, so the vector must not reallocate. One root and at
        // most one step per open container fit in this reserve.
        steps.reserve(open_.size() + 1);
        steps.emplace_back("$");
        for (std::size_t i = 0; i < open_.size(); ++i) {
            const Open& o = open_[i];
            // An open container sits in its parent at the parent's current key or last index.
            const JsonPath* parent = &steps.back();
            const bool last = i + 1 == open_.size();
            if (o.value->is_array()) {
                // For "[[1,2],[3,x" the outer list already holds 2 items, so its step is 2 - 1 =
                // 1; the inner one holds 1, so the item being read is 1. The path is "[1][1]".
                const std::size_t n = o.value->size();
                // The item that holds the next open container is the last one pushed.
                steps.emplace_back(parent, std::string_view{}, last ? n : n - 1);
            } else if (o.hasKey || !last) {
                steps.emplace_back(parent, std::string_view(o.key));
            }
        }
        std::string s = steps.back().str();
        // "$.object.name" becomes "object.name" and "$[1]" becomes "[1]"; a bare "$" stays, for
        // the top.
        if (s.rfind("$.", 0) == 0) s.erase(0, 2);
        else if (s.rfind("$[", 0) == 0) s.erase(0, 1);
        return s;
    }
    std::string lineAndColumn(std::size_t position) const {
        const std::string_view before = text_.substr(0, std::min(position, text_.size()));
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const std::size_t nl = before.rfind('\n');
        const std::size_t column = nl == std::string_view::npos ? before.size() : before.size() - nl - 1;
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }
    void fail(std::string reason) {
        // The first problem wins. The path is taken from the open containers at this moment, so
        // fail() must run before they change.
        if (!problem_) problem_ = JsonProblem{where(), std::move(reason)};
    }

    std::string_view text_;
    Json root_;
    std::vector<Open> open_;
    std::optional<JsonProblem> problem_;
};

}  // namespace

std::optional<Json> parseJson(std::string_view text, JsonProblem& problem) {
    DocumentBuilder builder(text);
    if (builder.refuseNul()) {
        problem = *builder.problem();
        return std::nullopt;
    }
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok || builder.problem()) {
        problem = builder.problem().value_or(JsonProblem{"$", "malformed JSON"});
        return std::nullopt;
    }
    return std::move(builder.document());
}

std::optional<Json> readJsonFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& problem) {
    auto fail = [&](const std::string& why) -> std::optional<Json> {
        problem = file.string() + ": " + why;
        return std::nullopt;
    };
    std::error_code ec;
    // status() follows symbolic links, so a link to a regular file is accepted.
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) return fail("not a regular file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return fail("cannot read the file");
    // Tested before the file is opened, so an oversized file is never read into memory.
    if (size > maxBytes) return fail("larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MB");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    JsonProblem parseProblem;
    std::optional<Json> doc = parseJson(text.str(), parseProblem);
    if (!doc) return fail(parseProblem.path + ": " + parseProblem.reason);
    return doc;
}

}  // namespace platform
