// The recipes of the game's sounds: gunshots, blasts, the helicopter's blades, the hurt, hit
// and enemy-down cues, the jingles, the supply pick-up, the click and the coin.
#include "game/ui/GameSounds.h"

namespace game {

namespace {

using platform::SoundRecipe;
using namespace platform::synth;

struct Gun {
    const char* name;
    float seconds, crackDecay, smoothing, thumpFrom, thumpTo, thumpDecay, thumpLevel, tail;
};

constexpr Gun kGuns[] = {
    {"gun_pistol", 0.25f, 0.030f, 0.50f, 180, 60, 0.04f, 0.6f, 0},
    {"gun_rifle", 0.35f, 0.050f, 0.35f, 140, 50, 0.06f, 0.7f, 0.05f},
    {"gun_smg", 0.18f, 0.020f, 0.60f, 200, 80, 0.03f, 0.5f, 0},
    {"gun_shotgun", 0.60f, 0.090f, 0.25f, 110, 40, 0.10f, 0.9f, 0.08f},
    {"gun_sniper", 0.90f, 0.050f, 0.40f, 120, 45, 0.07f, 0.8f, 0.25f},
    {"gun_mg", 0.22f, 0.040f, 0.40f, 150, 55, 0.05f, 0.7f, 0},
    {"gun_lmg", 0.30f, 0.045f, 0.32f, 125, 42, 0.07f, 0.85f, 0.04f},
    {"gun_jeep", 0.40f, 0.060f, 0.30f, 90, 35, 0.09f, 0.9f, 0.10f},
    // The enemies' guns: duller and lower than the player's, so the player's own shot stands out.
    {"enemy_rifle", 0.30f, 0.040f, 0.22f, 120, 45, 0.05f, 0.6f, 0.04f},
    {"enemy_sniper", 1.00f, 0.060f, 0.30f, 100, 38, 0.08f, 0.8f, 0.30f},
};

// A crack of noise, a tail for the heavier guns, and a falling thump for the body.
SoundRecipe gunshot(const Gun& g, std::uint32_t seed) {
    SoundRecipe r{g.seconds, {NoiseBurst{seed, 1.0f, g.crackDecay, g.smoothing}}};
    if (g.tail > 0) r.layers.push_back(NoiseBurst{seed * 7 + 3, g.tail, g.seconds * 0.35f, 0.12f});
    r.layers.push_back(Thump{g.thumpLevel, g.thumpFrom, g.thumpTo, g.thumpDecay});
    return r;
}

SoundRecipe explosion(bool metal) {
    SoundRecipe r{metal ? 2.0f : 1.8f, {NoiseBurst{11, 0.8f, 0.02f, 0.7f}, Rumble{12, 1.0f, 0.45f}, Thump{0.7f, 70, 30, 0.6f}}};
    if (metal) {
        for (float f : {310.0f, 523.0f, 787.0f, 1110.0f}) r.layers.push_back(Partial{0.12f, f, 0.5f, 0.01f});
        r.layers.push_back(NoiseBurst{13, 0.3f, 0.25f, 0.3f, 0.15f});  // debris
    }
    return r;
}

// Four rising notes with their octave above; the last one held.
SoundRecipe victory() {
    SoundRecipe r{1.2f, {}};
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int k = 0; k < 4; ++k) {
        const float length = k == 3 ? 0.6f : 0.16f;
        r.layers.push_back(Note{notes[k], 0.14f * static_cast<float>(k), length, 0.5f});
        r.layers.push_back(Note{notes[k] * 2, 0.14f * static_cast<float>(k), length, 0.12f});
    }
    return r;
}

// Four falling square notes over their octave below.
SoundRecipe defeat() {
    SoundRecipe r{2.0f, {}};
    const float notes[] = {392.0f, 369.99f, 349.23f, 329.63f};
    for (int k = 0; k < 4; ++k) {
        const float length = k == 3 ? 0.9f : 0.32f;
        r.layers.push_back(Note{notes[k], 0.34f * static_cast<float>(k), length, 0.35f, true});
        r.layers.push_back(Note{notes[k] / 2, 0.34f * static_cast<float>(k), length, 0.25f});
    }
    return r;
}

// Helicopter blades: eight chops of filtered noise over a low hum.
SoundRecipe rotor() {
    SoundRecipe r{kRotorClipSeconds, {}};
    for (int k = 0; k < 8; ++k)
        r.layers.push_back(NoiseBurst{61 + static_cast<std::uint32_t>(k), 0.7f, 0.035f, 0.08f,
                                      kRotorClipSeconds / 8 * static_cast<float>(k)});
    r.layers.push_back(Hum{0.12f, 55});
    return r;
}

}  // namespace

platform::NamedSounds gameSounds() {
    platform::NamedSounds s;
    for (std::size_t k = 0; k < std::size(kGuns); ++k)
        s.emplace_back(kGuns[k].name, gunshot(kGuns[k], static_cast<std::uint32_t>(101 + k)));
    s.emplace_back("explosion", explosion(false));
    s.emplace_back("car_blast", explosion(true));
    s.emplace_back("victory", victory());
    s.emplace_back("defeat", defeat());
    s.emplace_back("supply", SoundRecipe{0.5f, {Partial{0.6f, 987.77f, 0.12f}, Partial{0.6f, 1318.5f, 0.18f, 0.08f},
                                                Partial{0.2f, 2637.0f, 0.10f, 0.08f}}});
    s.emplace_back("click", SoundRecipe{0.05f, {Partial{0.8f, 1500, 0.008f}, NoiseBurst{21, 0.3f, 0.004f, 0.8f}}});
    // A rocket leaving its tube: a pop, then a hiss that fades as it flies off.
    s.emplace_back("rocket_launch", SoundRecipe{0.9f, {Thump{0.8f, 160, 55, 0.05f}, NoiseBurst{31, 0.9f, 0.35f, 0.55f, 0.03f}}});
    // The avatar being hit: a dull body thump with a muffled smack on top.
    s.emplace_back("hurt", SoundRecipe{0.3f, {Thump{1.0f, 140, 55, 0.07f}, NoiseBurst{41, 0.5f, 0.02f, 0.15f}}});
    // A shot landing on something that takes damage: a short bright tick under the hit marker.
    s.emplace_back("hit", SoundRecipe{0.09f, {Partial{0.7f, 2200, 0.02f}, Partial{0.4f, 3300, 0.015f},
                                              NoiseBurst{51, 0.25f, 0.006f, 0.9f}}});
    s.emplace_back("rotor", rotor());
    // A small bright ching: two high partials a fifth apart, the second a moment later.
    s.emplace_back("coin", SoundRecipe{0.22f, {Partial{0.5f, 1975.5f, 0.05f}, Partial{0.6f, 2959.9f, 0.07f, 0.035f},
                                               Partial{0.15f, 5919.9f, 0.03f, 0.035f}}});
    // An enemy going down: a soft low thud and a short rustle, under the gunfire.
    s.emplace_back("enemy_down", SoundRecipe{0.35f, {Thump{0.8f, 110, 40, 0.12f}, NoiseBurst{61, 0.3f, 0.04f, 0.35f}}});
    return s;
}

RIDGELINE_SOUNDS(gameSounds);

}  // namespace game
