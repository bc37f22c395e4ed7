// The synthesiser: every layer kind gives a real, repeatable clip of the recipe's length, layers
// start where they say, and the WAV image is sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/audio/SoundSynth.h"

using namespace platform;

namespace {

// The loudest sample in [from, to); to the end when `to` is 0.
int peakOf(const PcmClip& clip, std::size_t from = 0, std::size_t to = 0) {
    // Since 0 stands for the end, an empty range at the start can't be asked for.
    const auto end = to ? clip.samples.begin() + static_cast<std::ptrdiff_t>(to) : clip.samples.end();
    int peak = 0;
    // Samples are widened to int before abs, because the positive of -32768 does not fit in 16
    // bits.
    for (auto it = clip.samples.begin() + static_cast<std::ptrdiff_t>(from); it < end; ++it)
        peak = std::max(peak, std::abs(static_cast<int>(*it)));
    return peak;
}

}  // namespace

TEST(AudioSynth, EveryLayerKindIsAudibleRepeatableAndItsOwn) {
    using namespace synth;
    // The two notes differ only in their last argument, so the set of distinct clips also proves
    // that this flag changes the wave.
    const std::pair<const char*, SoundLayer> layers[] = {
        {"noise burst", NoiseBurst{7, 1, 0.05f, 0.4f}}, {"rumble", Rumble{7, 1, 0.3f}},
        {"thump", Thump{1, 160, 50, 0.05f}},             {"partial", Partial{1, 990, 0.1f}},
        {"triangle note", Note{440, 0, 0.2f, 1}},        {"square note", Note{440, 0, 0.2f, 1, true}},
        {"hum", Hum{1, 55}},
    };
    std::set<std::vector<std::int16_t>> distinct;
    for (const auto& [name, layer] : layers) {
        SCOPED_TRACE(name);
        const SoundRecipe recipe{0.25f, {layer}};
        const PcmClip clip = synthesize(recipe, 22050);
        ASSERT_EQ(clip.sampleRate, 22050);
        // 0.25 x 22050 is 5512.5, and the cast cuts it to 5512 samples; the length rounds down.
        EXPECT_EQ(clip.samples.size(), static_cast<std::size_t>(0.25f * 22050));
        // The target is 29490.3, so peaks from 29489 to 29492 pass, which leaves room for
        // rounding.
        EXPECT_NEAR(peakOf(clip), 0.9 * 32767, 2) << "normalised to the same peak";
        EXPECT_EQ(clip.samples.back(), 0) << "faded out, no click at the end";
        EXPECT_EQ(synthesize(recipe, 22050).samples, clip.samples) << "the same every time";
        distinct.insert(clip.samples);
    }
    EXPECT_EQ(distinct.size(), std::size(layers)) << "no two layer kinds alike";
}

TEST(AudioSynth, LayersStartWhenTheySayAndAddUp) {
    using namespace synth;
    // At 10000 samples a second the clip has 4000 samples, and the start of 0.2 s falls on sample
    // 2000, where the two checks divide it.
    const PcmClip late = synthesize({0.4f, {Partial{1, 990, 0.1f, 0.2f}}}, 10000);
    EXPECT_EQ(peakOf(late, 0, 2000), 0) << "silent before its start";
    EXPECT_NEAR(peakOf(late, 2000), 0.9 * 32767, 2);

    // A quiet layer under a loud one still changes the clip; none at all is silence.
    const PcmClip one = synthesize({0.2f, {Thump{1, 160, 50, 0.05f}}}, 10000);
    const PcmClip two = synthesize({0.2f, {Thump{1, 160, 50, 0.05f}, NoiseBurst{3, 0.2f, 0.05f, 0.5f}}}, 10000);
    EXPECT_NE(one.samples, two.samples);
    // With no layers the peak is 0, so scaling to a common peak has nothing to divide by; the clip
    // must still have its 1000 samples.
    const PcmClip none = synthesize({0.1f, {}}, 10000);
    EXPECT_EQ(none.samples.size(), 1000u);
    EXPECT_EQ(peakOf(none), 0);
    // A sample rate of 0 gives an empty clip.
    EXPECT_TRUE(synthesize({0.1f, {Hum{1, 55}}}, 0).samples.empty());
}

TEST(AudioSynth, WavImageDescribesTheSamples) {
    // Holds both ends of the 16-bit range, so a clipped value or a lost sign would show.
    const PcmClip clip{8000, {0, 1000, -1000, 32767, -32768}};
    const std::vector<std::uint8_t> wav = wavBytes(clip);
    // A 44-byte header, then five samples of two bytes each.
    ASSERT_EQ(wav.size(), 44u + 10u);
    // Puts the bytes together lowest first, as WAV stores them, whatever the byte order of the
    // machine. 8000 is 0x1F40, so it is stored as 0x40, 0x1F, 0, 0.
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | wav[at + 3] << 24);
    };
    const auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(wav[at] | wav[at + 1] << 8); };
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own tag and size field: 54 - 8 = 46.
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(u16(20), 1);   // PCM
    EXPECT_EQ(u16(22), 1);   // mono
    EXPECT_EQ(u32(24), 8000u);
    // Bytes a second: 8000 samples x 1 channel x 2 bytes.
    EXPECT_EQ(u32(28), 16000u);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(u32(40), 10u);
    // Sample 4 sits at byte 52. It is read as unsigned 0x8000, and the cast gives the sign back.
    EXPECT_EQ(static_cast<std::int16_t>(u16(44 + 2 * 4)), -32768);
    EXPECT_EQ(static_cast<std::int16_t>(u16(44 + 2 * 2)), -1000);
}
