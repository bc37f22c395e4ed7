// The texts service (engine.service<Texts>()): the shown texts of one language, read from the
// table assets/texts/<language>.json (an object of text key -> text). A label with a `textKey`
// shows that key's text; choosing another language gives every such label its new text at once.
//
// The first language loaded is the fallback: a key missing from a later table, or a table that
// cannot be read, shows the fallback's text (one log line per table, never a crash). A key in no
// table shows as the key itself.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Service.h"

namespace platform {

class Engine;
class Label;

class Texts : public Service {
public:
    explicit Texts(Engine& engine) : engine_(engine) {}

    // Reads the language's table and shows it; false (with one log line) when the table is
    // missing or damaged, and the language before stays.
    bool setLanguage(std::string_view language);
    // The language shown: "" before any was chosen.
    const std::string& language() const { return language_; }

    // The key's text in the language shown. "{name}" parts of it are left for the caller's
    // Fill (numbers, names).
    std::string get(std::string_view key) const;
    // The text with every "{name}" replaced by `value`.
    static std::string Fill(std::string text, std::string_view name, std::string_view value);

    // Sets a label's text from its key (nothing for a label without one).
    void show(Label& label) const;

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    bool read(std::string_view language, Table& table) const;

    Engine& engine_;
    std::string language_;
    Table shown_;
    Table fallback_;
};

}  // namespace platform
