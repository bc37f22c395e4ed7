// The texts service: reading a language's table and giving the labels their texts.
#include "platform/ui/Texts.h"

#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace platform {

namespace {

constexpr std::uintmax_t kMaxTableBytes = 1 << 20;

// Accepts 1 to 16 lowercase ASCII letters: "en" passes, while "EN", "pt-br" and "../x" fail.
bool plainName(std::string_view language) {
    if (language.empty() || language.size() > 16) return false;
    for (const char c : language)
        if (!(c >= 'a' && c <= 'z')) return false;
    return true;
}

}  // namespace

Texts::Texts(Engine& engine) : engine_(engine) {
    std::string problem;
    // A failed load is only logged. Both tables then stay empty, and get() answers with the keys
    // themselves.
    if (!Read(engine_.config().assetsDir, kFallbackLanguage, fallback_, problem)) engine_.log().line("texts: " + problem);
    language_ = kFallbackLanguage;
    shown_ = fallback_;
}

bool Texts::Read(const std::filesystem::path& assetsDir, std::string_view language, Table& table, std::string& problem) {
    // Only plain names: a language never becomes a path outside the texts folder.
    if (!plainName(language)) {
        problem = "no language named \"" + std::string(language) + "\"";
        return false;
    }
    const auto file = assetsDir / "texts" / (std::string(language) + ".json");
    const auto json = readJsonFile(file, kMaxTableBytes, problem);
    if (!json) return false;
    if (!json->is_object()) {
        problem = file.string() + ": $: expected an object of text key -> text";
        return false;
    }
    // Built aside and moved out at the end, so a bad entry halfway through leaves the caller's
    // table as it was.
    Table read;
    for (const auto& [key, text] : json->items()) {
        if (!text.is_string()) {
            problem = file.string() + ": $." + key + ": expected a text";
            return false;
        }
        read[key] = text.get<std::string>();
    }
    table = std::move(read);
    return true;
}

bool Texts::setLanguage(std::string_view language) {
    // Loaded into a local table first, so on failure the current language and its texts stay in
    // use.
    Table table;
    std::string problem;
    if (!Read(engine_.config().assetsDir, language, table, problem)) {
        engine_.log().line("texts: " + problem);
        return false;
    }
    if (const std::string missing = Lacking(table, fallback_); !missing.empty())
        engine_.log().line("texts: the " + std::string(language) + " table has no text for " + missing +
                           "; they show in " + std::string(kFallbackLanguage));
    language_ = language;
    // Must be in place before the loop below, since show() reads it through get().
    shown_ = std::move(table);
    for (SceneObject* o : engine_.scene().objects())
        if (!o->destroyed())
            if (Label* label = o->getComponent<Label>()) show(*label);
    return true;
}

// Joins the absent keys in the reference's order: a reference of a, b, c against a table holding
// only b gives "a, c". An empty result means nothing is missing.
std::string Texts::Lacking(const Table& table, const Table& reference) {
    std::string keys;
    for (const auto& entry : reference)
        if (!table.contains(entry.first)) keys += (keys.empty() ? "" : ", ") + entry.first;
    return keys;
}

// Looks in the current language, then the fallback, and last returns the key itself, so a missing
// text shows up on screen.
std::string Texts::get(std::string_view key) const {
    if (const auto it = shown_.find(key); it != shown_.end()) return it->second;
    if (const auto it = fallback_.find(key); it != fallback_.end()) return it->second;
    return std::string(key);
}

std::string Texts::get(std::string_view key, const std::vector<std::pair<std::string, std::string>>& values) const {
    std::string text = get(key);
    // Values are filled in one after another, so a mark brought in by an earlier value is replaced
    // by a later pair of that name.
    for (const auto& [name, value] : values) text = Fill(std::move(text), name, value);
    return text;
}

std::string Texts::Fill(std::string text, std::string_view name, std::string_view value) {
    std::string mark(1, '{');
    mark.append(name).push_back('}');
    // The search resumes after the inserted value, so a value containing its own mark cannot loop
    // forever. With n = 12, "{n}/{n}" becomes "12/{n}", the search goes on from index 2, and the
    // result is "12/12".
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

void Texts::show(Label& label) const {
    if (!label.textKey.empty()) label.text = get(label.textKey, label.textValues);
}

void Texts::show(Label& label, std::string_view key, std::vector<std::pair<std::string, std::string>> values) const {
    // Key and values are kept on the label so that setLanguage() can fill it again later.
    label.textKey = key;
    label.textValues = std::move(values);
    // show(label) leaves the text alone when the key is empty, so the old text is cleared here.
    if (key.empty()) label.text.clear();
    show(label);
}

}  // namespace platform
