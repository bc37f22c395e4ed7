// The sounds that files and code may name, each with its recipe. A module adds its own from a
// static registrar, RIDGELINE_SOUNDS(function giving them), as component types register.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/SoundSynth.h"

namespace platform {

using NamedSounds = std::vector<std::pair<std::string, SoundRecipe>>;

class SoundBank {
public:
    static SoundBank& instance();

    // Adds the sounds; a name already there keeps its first recipe.
    bool add(NamedSounds sounds);
    const SoundRecipe* find(std::string_view name) const;
    // Every name, in the order added.
    const std::vector<std::string>& names() const { return names_; }

private:
    std::map<std::string, SoundRecipe, std::less<>> recipes_;
    std::vector<std::string> names_;
};

}  // namespace platform

#define RIDGELINE_SOUNDS_AT(make, line) \
    [[maybe_unused]] static const bool ridgeline_sounds_##line = ::platform::SoundBank::instance().add(make())
#define RIDGELINE_SOUNDS_LINE(make, line) RIDGELINE_SOUNDS_AT(make, line)
#define RIDGELINE_SOUNDS(make) RIDGELINE_SOUNDS_LINE(make, __LINE__)
