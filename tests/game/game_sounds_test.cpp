// The game's sounds: each one in the bank, audible, its own, and made of the same samples as when
// its recipe was written, at both rates the device runs at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>

#include "game/ui/GameSounds.h"

using namespace platform;

namespace {

// FNV-1a over the samples' little-endian bytes.
std::uint64_t digest(const PcmClip& clip) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::int16_t s : clip.samples) {
        // The cast keeps the bit pattern and drops the sign, so the shift below brings in zeros. A
        // sample of -2 becomes 0xfffe and is hashed as 0xfe, then 0xff; shifted as a negative int
        // it would spread ones over the upper bits of the hash.
        const auto u = static_cast<std::uint16_t>(s);
        h = (h ^ (u & 0xffu)) * 1099511628211ull;
        h = (h ^ (u >> 8)) * 1099511628211ull;
    }
    return h;
}

}  // namespace

// Row k of the table is checked against sound k of the game's list, so a sound that is added,
// removed or moved needs the same change in the table.
TEST(GameSounds, EachIsInTheBankAudibleAndUnchanged) {
    struct Case {
        const char* name;
        // The count at 44100 is twice this one or one more, because a half sample is dropped: 2205
        // samples at 44100 last 0.05 s, which at 22050 would be 1102.5 and is held as 1102.
        std::size_t samples22k;
        std::uint64_t digest22k;
        std::size_t samples44k;
        std::uint64_t digest44k;
    };
    // Taken from the recipes as first written: a change to the synthesiser or a recipe that
    // alters a sound shows here.
    const Case cases[] = {
        {"gun_pistol", 5512, 0xff3d60d4136f5e4full, 11025, 0x0c8193c14ae5b6d5ull},
        {"gun_rifle", 7717, 0x1dc3e9dd670c17b3ull, 15435, 0xdf867c930a78f254ull},
        {"gun_smg", 3969, 0xb31c051580f2bcb7ull, 7938, 0x3632f77150d160a9ull},
        {"gun_shotgun", 13230, 0xd6d6793a1aa5af09ull, 26460, 0x7971763693654c1dull},
        {"gun_sniper", 19845, 0x4efaf39f665b82acull, 39690, 0xf4c4ed25c6c40d85ull},
        {"gun_mg", 4851, 0x3b210ec130e7b88aull, 9702, 0x71c32ffcab96b77eull},
        {"gun_lmg", 6615, 0x726d548110b78ea5ull, 13230, 0xe2b118339a7b776full},
        {"gun_jeep", 8820, 0x91d451c8a059e77eull, 17640, 0x5d37556423c46a22ull},
        {"enemy_rifle", 6615, 0x9981427e7dd5dbd0ull, 13230, 0x3034c16d7528e59bull},
        {"enemy_sniper", 22050, 0xce22fa0ef8a60b93ull, 44100, 0xc14494df87a2067full},
        {"explosion", 39690, 0x497751d8e3517b4full, 79380, 0xcbbfdd4504239081ull},
        {"car_blast", 44100, 0x8a53c0c923f44fccull, 88200, 0x0007d87492ddd7a1ull},
        {"victory", 26460, 0x76f1a26a0d03d673ull, 52920, 0xf73b4c1d319c787bull},
        {"defeat", 44100, 0xa94317391dead482ull, 88200, 0xe7809716b30da019ull},
        {"supply", 11025, 0x7c7d16917b0c9f19ull, 22050, 0xf9adf6404acc8118ull},
        {"click", 1102, 0xca01119fb32391bcull, 2205, 0xf3e25daf12a58af2ull},
        {"rocket_launch", 19845, 0x78f09ed827f852b9ull, 39690, 0x1f6e99798a22e90aull},
        {"hurt", 6615, 0x208de44a95b1eccbull, 13230, 0xb58eda50598c2dffull},
        {"hit", 1984, 0xfbff3152d450a299ull, 3969, 0x98007e63d91e53d8ull},
        {"rotor", 22050, 0xd33256b664a5c5f8ull, 44100, 0x018bc1aa01e7b579ull},
        {"coin", 4851, 0x62173ece2f97be90ull, 9702, 0x90638c8bc85b751bull},
        {"enemy_down", 7717, 0x1b09ed8c72010333ull, 15435, 0xfa111eca2788ab82ull},
    };
    const NamedSounds sounds = game::gameSounds();
    // Must stop the test on a mismatch, since the loop indexes the table by the list's length and
    // a longer list would read past its end.
    ASSERT_EQ(sounds.size(), std::size(cases)) << "every sound has its row";
    // Keyed by the samples themselves, so two names with identical audio collapse into one entry.
    std::set<std::vector<std::int16_t>> distinct;
    for (std::size_t k = 0; k < sounds.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sounds[k].first, c.name) << "in the game's order";
        EXPECT_NE(SoundBank::instance().find(c.name), nullptr) << "registered";
        // Rendered straight from the list's recipe; the bank is only asked whether it knows the
        // name.
        const PcmClip low = synthesize(sounds[k].second, 22050);
        const PcmClip high = synthesize(sounds[k].second, 44100);
        EXPECT_EQ(low.samples.size(), c.samples22k);
        EXPECT_EQ(digest(low), c.digest22k);
        EXPECT_EQ(high.samples.size(), c.samples44k);
        EXPECT_EQ(digest(high), c.digest44k);
        // The table's extremes fit these bounds: 1102 samples at 22050 are about 0.05 s, and 44100
        // are 2 s.
        EXPECT_GT(low.seconds(), 0.03);
        EXPECT_LT(low.seconds(), 3.0);
        distinct.insert(low.samples);
    }
    EXPECT_EQ(distinct.size(), sounds.size()) << "no two sounds alike";
    const SoundRecipe* rotor = SoundBank::instance().find("rotor");
    ASSERT_NE(rotor, nullptr);
    // Compares the length in the bank's recipe, not that of a rendered clip, so rounding to whole
    // samples plays no part.
    EXPECT_FLOAT_EQ(rotor->seconds, game::kRotorClipSeconds) << "a flight repeats the clip as it ends";
}
