// The game's sounds, made at start-up from the recipes in GameSounds.cpp; no sound files ship.
#pragma once

#include "platform/audio/SoundBank.h"

namespace game {

// The length of the "rotor" clip: a helicopter in flight plays it again after this long.
inline constexpr float kRotorClipSeconds = 1.0f;

// Every sound of the game by name, in a fixed order.
platform::NamedSounds gameSounds();

}  // namespace game
