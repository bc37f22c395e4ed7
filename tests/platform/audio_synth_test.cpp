// The synthesised sounds: every name gives a real, repeatable clip, and the WAV image is sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/audio/SoundSynth.h"

using namespace platform;

// Checks the synthesised clips by properties every name must share, such as length, peak, silent
// last sample and identical repeats, so no reference recordings are needed. The second test lays
// out a tiny hand-made clip as a WAV image and reads the header fields and samples back at their
// byte offsets.
TEST(AudioSynth, EveryClipIsAudibleRepeatableAndItsOwn) {
    const std::set<std::string> needed{"explosion", "car_blast", "victory", "defeat", "supply", "click", "gun_jeep"};
    for (const std::string& n : needed) EXPECT_TRUE(isSoundName(n)) << n;
    std::set<std::vector<std::int16_t>> distinct;
    for (const std::string& name : soundNames()) {
        SCOPED_TRACE(name);
        const PcmClip clip = synthesizeSound(name, 22050);
        ASSERT_EQ(clip.sampleRate, 22050);
        EXPECT_GT(clip.seconds(), 0.03);
        EXPECT_LT(clip.seconds(), 3.0);
        int peak = 0;
        for (std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // 0.9 * 32767 is 29490.3, so whole peaks from 29489 to 29492 pass.
        EXPECT_NEAR(peak, 0.9 * 32767, 2) << "normalised to the same peak";
        EXPECT_EQ(clip.samples.back(), 0) << "faded out, no click at the end";
        EXPECT_EQ(synthesizeSound(name, 22050).samples, clip.samples) << "the same every time";
        distinct.insert(clip.samples);
    }
    // The set holds whole sample lists, so two names with identical samples would leave it smaller
    // than the list of names.
    EXPECT_EQ(distinct.size(), soundNames().size()) << "no two sounds alike";
    EXPECT_TRUE(synthesizeSound("nonsense", 22050).samples.empty());
    EXPECT_FALSE(isSoundName("nonsense"));
}

TEST(AudioSynth, WavImageDescribesTheSamples) {
    const PcmClip clip{8000, {0, 1000, -1000, 32767, -32768}};
    const std::vector<std::uint8_t> wav = wavBytes(clip);
    // 44 bytes of header, then five samples of two bytes each.
    ASSERT_EQ(wav.size(), 44u + 10u);
    // WAV numbers are little-endian, so they are put together byte by byte whatever the machine's
    // own order.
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
    // Bytes per second: 8000 samples of one channel at two bytes.
    EXPECT_EQ(u32(28), 16000u);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(u32(40), 10u);
    // Sample 4 starts at byte 52; its bits read as 32768 unsigned and as -32768 once cast.
    EXPECT_EQ(static_cast<std::int16_t>(u16(44 + 2 * 4)), -32768);
    EXPECT_EQ(static_cast<std::int16_t>(u16(44 + 2 * 2)), -1000);
}
