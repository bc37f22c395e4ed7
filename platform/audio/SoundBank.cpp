// The one bank of named sounds.
#include "platform/audio/SoundBank.h"

namespace platform {

SoundBank& SoundBank::instance() {
    // Built on the first call, so static registrars in other source files can add sounds whatever
    // order they run in.
    static SoundBank bank;
    return bank;
}

bool SoundBank::add(NamedSounds sounds) {
    // The map copies the name; only a successful insert moves it into names_, keeping that list
    // free of duplicates.
    for (auto& [name, recipe] : sounds)
        if (recipes_.emplace(name, std::move(recipe)).second) names_.push_back(std::move(name));
    return true;
}

const SoundRecipe* SoundBank::find(std::string_view name) const {
    const auto it = recipes_.find(name);
    return it == recipes_.end() ? nullptr : &it->second;
}

}  // namespace platform
