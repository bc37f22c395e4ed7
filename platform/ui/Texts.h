// The texts service (engine.service<Texts>()): the shown texts of one language, read from the
// table assets/texts/<language>.json (an object of text key -> text). A label with a `textKey`
// shows that key's text, its "{name}" parts filled from the label's `textValues`; choosing another
// language gives every such label its new text at once.
//
// The Chinese table is the fallback, read when the service is made: a key missing from the table
// shown, or a table that cannot be read, shows the Chinese text (one log line per table, never a
// crash). A key in no table shows as the key itself.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Service.h"

namespace platform {

class Engine;
class Label;

class Texts : public Service {
public:
    static constexpr std::string_view kFallbackLanguage = "zh";

    explicit Texts(Engine& engine);

    // Reads the language's table and shows it; false (with one log line) when the table is
    // missing or damaged, and the language before stays. Keys the table lacks are named in one
    // log line and show the fallback's text.
    bool setLanguage(std::string_view language);
    // The language shown.
    const std::string& language() const { return language_; }

    // The key's text in the language shown, "{name}" parts left as they are.
    std::string get(std::string_view key) const;
    // The key's text with each value's "{name}" filled.
    std::string get(std::string_view key, const std::vector<std::pair<std::string, std::string>>& values) const;
    // The text with every "{name}" replaced by `value`.
    static std::string Fill(std::string text, std::string_view name, std::string_view value);

    // Sets a label's text from its key and values (nothing for a label without a key).
    void show(Label& label) const;
    // Gives the label this key and these values and shows them; no key shows no text.
    void show(Label& label, std::string_view key, std::vector<std::pair<std::string, std::string>> values = {}) const;

    // A table as read from assets/texts/<language>.json, or the one line that says why it
    // cannot be read.
    using Table = std::map<std::string, std::string, std::less<>>;
    static bool Read(const std::filesystem::path& assetsDir, std::string_view language, Table& table,
                     std::string& problem);
    // The keys of `reference` that `table` has no text for, separated by commas ("" for none).
    static std::string Lacking(const Table& table, const Table& reference);

private:
    Engine& engine_;
    std::string language_;
    Table shown_;
    Table fallback_;
};

}  // namespace platform
