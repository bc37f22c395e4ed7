// The JSON type used by scene, template, level and input files, the one way such a file is
// parsed, and the path of a value inside a file for error lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {
using Json = nlohmann::json;

// Where a value sits in a file ("object.children[2].components[0].speed"), for error lines. A
// path is a chain of steps, each a key, an index or both, that points at its parent: steps live
// on the stack (or in a stable list) while a file is read, so a step never copies its parents'
// text. str() builds the text, which only an error does.
class JsonPath {
public:
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    // The top of a file: "$", or a top-level key such as "object".
    explicit JsonPath(std::string_view root = "$") : key_(root) {}
    JsonPath(const JsonPath* parent, std::string_view key, std::size_t index = kNoIndex)
        : parent_(parent), key_(key), index_(index) {}

    // A key below this value. The key's text must outlive the step.
    JsonPath key(std::string_view k) const { return JsonPath(this, k); }
    // An item of the list this value is.
    JsonPath index(std::size_t i) const { return JsonPath(this, {}, i); }
    // An item of the list under a key: `at("children", 2)` is ".children[2]".
    JsonPath at(std::string_view k, std::size_t i) const { return JsonPath(this, k, i); }

    std::string str() const;
    // Error lines take the text; this is where it is built.
    operator std::string() const { return str(); }

private:
    const JsonPath* parent_ = nullptr;
    std::string_view key_;
    std::size_t index_ = kNoIndex;
};

// Lists and objects nested deeper than this are refused while parsing.
inline constexpr int kMaxJsonDepth = 256;

// Why a text is not a JSON value: where (a JSON path, "$" for the top) and what is wrong.
struct JsonProblem {
    std::string path;
    std::string reason;
};

// Parses JSON text. Every problem the parser finds (bad syntax, a number too large for a
// double, invalid UTF-8, nesting deeper than kMaxJsonDepth) comes back in `problem`, never as
// an exception.
std::optional<Json> parseJson(std::string_view text, JsonProblem& problem);

// Reads and parses a JSON file of at most `maxBytes`; nullopt with one line in `problem` (the
// file, and what is wrong) for anything else: a device or a pipe, which would be read for ever,
// a file too large, bad JSON.
std::optional<Json> readJsonFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& problem);

}  // namespace platform
