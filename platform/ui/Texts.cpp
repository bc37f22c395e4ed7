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

bool plainName(std::string_view language) {
    if (language.empty() || language.size() > 16) return false;
    for (const char c : language)
        if (!(c >= 'a' && c <= 'z')) return false;
    return true;
}

}  // namespace

bool Texts::read(std::string_view language, Table& table) const {
    // Only plain names: a language never becomes a path outside the texts folder.
    if (!plainName(language)) {
        engine_.log().line("texts: no language named \"" + std::string(language) + "\"");
        return false;
    }
    std::string problem;
    const auto file = engine_.config().assetsDir / "texts" / (std::string(language) + ".json");
    const auto json = readJsonFile(file, kMaxTableBytes, problem);
    if (!json) {
        engine_.log().line("texts: " + problem);
        return false;
    }
    if (!json->is_object()) {
        engine_.log().line("texts: " + file.string() + ": $: expected an object of text key -> text");
        return false;
    }
    for (const auto& [key, text] : json->items()) {
        if (!text.is_string()) {
            engine_.log().line("texts: " + file.string() + ": $." + key + ": expected a text");
            return false;
        }
        table[key] = text.get<std::string>();
    }
    return true;
}

bool Texts::setLanguage(std::string_view language) {
    Table table;
    if (!read(language, table)) return false;
    language_ = language;
    shown_ = std::move(table);
    if (fallback_.empty()) fallback_ = shown_;
    for (SceneObject* o : engine_.scene().objects())
        if (!o->destroyed())
            if (Label* label = o->getComponent<Label>()) show(*label);
    return true;
}

std::string Texts::get(std::string_view key) const {
    if (const auto it = shown_.find(key); it != shown_.end()) return it->second;
    if (const auto it = fallback_.find(key); it != fallback_.end()) return it->second;
    return std::string(key);
}

std::string Texts::Fill(std::string text, std::string_view name, std::string_view value) {
    std::string mark(1, '{');
    mark.append(name).push_back('}');
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

void Texts::show(Label& label) const {
    if (!label.textKey.empty()) label.text = get(label.textKey);
}

}  // namespace platform
