// The languages: the start-up choice and the check of their tables.
#include "game/ui/Language.h"


#include "game/flow/SaveKeys.h"
#include "game/ui/TextKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Texts.h"

namespace game {

// Chooses the language of the game's texts and checks the text tables. At start-up a language
// given by the caller wins over the stored one. The check reads every table, compares each with
// the first, then collects the keys named by the code and by the scene and template JSON and looks
// them up in the first table. Since the first entry is both default and yardstick, it must be the
// one the text service falls back to.
static_assert(kLanguages.front().name == platform::Texts::kFallbackLanguage, "the default language is the fallback");

namespace {

constexpr std::uintmax_t kMaxFileBytes = 16 << 20;

// The bare "textKey" needs its own test because the suffix has a capital T: "unsavedTextKey"
// matches by suffix, "textKey" does not.
bool NamesText(std::string_view member) {
    constexpr std::string_view suffix = "TextKey";
    return member == "textKey" ||
           (member.size() > suffix.size() && member.substr(member.size() - suffix.size()) == suffix);
}

// The text keys a scene or template names.
void CollectKeys(const platform::Json& json, platform::Texts::Table& keys) {
    if (json.is_array()) {
        for (const auto& item : json) CollectKeys(item, keys);
        return;
    }
    if (!json.is_object()) return;
    for (const auto& [member, value] : json.items()) {
        // An empty value names no text. A key used in several places is kept once, as emplace
        // leaves an existing entry alone.
        if (value.is_string() && NamesText(member) && !value.get<std::string>().empty()) keys.emplace(value.get<std::string>(), "");
        CollectKeys(value, keys);
    }
}

}  // namespace

std::string_view StoredLanguage(const platform::SettingsStore& store) {
    const int stored = store.get(SaveKeys::Language);
    for (const Language& l : kLanguages)
        if (l.stored == stored) return l.name;
    return kLanguages.front().name;
}

void StartLanguage(platform::Engine& engine, std::string_view chosen) {
    engine.service<platform::Texts>().setLanguage(chosen.empty() ? StoredLanguage(engine.store()) : chosen);
}

std::vector<std::string> CheckTexts(const std::filesystem::path& assetsDir) {
    std::vector<std::string> problems;
    const auto say = [&problems](const std::string& line) { problems.push_back("texts: " + line); };
    // Both vectors run parallel to kLanguages, so index 0 is the default language in each.
    std::vector<platform::Texts::Table> tables(kLanguages.size());
    std::vector<bool> read(kLanguages.size());
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        std::string problem;
        read[i] = platform::Texts::Read(assetsDir, kLanguages[i].name, tables[i], problem);
        if (!read[i]) say(problem);
    }
    const platform::Texts::Table& first = tables.front();
    // Without the first table there is nothing to compare with, so the loop does not run at all.
    for (std::size_t i = 1; i < kLanguages.size() && read.front(); ++i) {
        if (!read[i]) continue;
        const std::string name(kLanguages[i].name), firstName(kLanguages.front().name);
        // Lacking lists the keys of its second argument that the first has not; the swapped call
        // below finds the extra ones.
        if (const auto lacks = platform::Texts::Lacking(tables[i], first); !lacks.empty())
            say("the " + name + " table has no text for " + lacks);
        if (const auto extra = platform::Texts::Lacking(first, tables[i]); !extra.empty())
            say("the " + name + " table has keys the " + firstName + " table lacks: " + extra);
    }
    if (!read.front()) return problems;

    platform::Texts::Table named;  // the keys only, their texts left empty
    for (const std::string_view key : TextKeys::kAll) named.emplace(key, "");
    std::error_code ec;
    // With the error_code forms, a folder that cannot be opened ends its own loop instead of
    // throwing.
    for (const char* folder : {"scenes", "templates"})
        for (auto it = std::filesystem::recursive_directory_iterator(assetsDir / folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().extension() != ".json") continue;
            std::string problem;
            // A file that cannot be read is the level and scene checks' to report.
            if (const auto json = platform::readJsonFile(it->path(), kMaxFileBytes, problem)) CollectKeys(*json, named);
        }
    // The first table alone is enough here, as the loop above has already reported where the
    // others differ from it.
    if (const auto unknown = platform::Texts::Lacking(first, named); !unknown.empty())
        say("the game shows keys the " + std::string(kLanguages.front().name) + " table has no text for: " + unknown);
    return problems;
}

}  // namespace game
