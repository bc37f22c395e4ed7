// The languages the game is shown in: their tables' names and the number the settings store
// keeps under "Language"; the choice at start-up; the check of the tables.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
class SettingsStore;
}

namespace game {

struct Language {
    int stored;              // the "Language" key's value
    std::string_view name;   // the table assets/texts/<name>.json and the --lang value
};
// The first is the default and the fallback of the others.
inline constexpr std::array<Language, 2> kLanguages{{{1, "zh"}, {2, "en"}}};

// The stored choice's language (the default for an unset or damaged value).
std::string_view StoredLanguage(const platform::SettingsStore& store);

// Shows the command line's language (`chosen`, when not empty) or else the stored one.
void StartLanguage(platform::Engine& engine, std::string_view chosen);

// Every problem of the tables, one line each: a table that cannot be read, keys one table has
// and another lacks, and keys the scenes, templates or code name that the default table lacks.
std::vector<std::string> CheckTexts(const std::filesystem::path& assetsDir);

}  // namespace game
