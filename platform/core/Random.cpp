/*
 * Draws floats and integers from one seeded generator, each draw moving its state on.
 */
#include "platform/core/Random.h"

#include <algorithm>

namespace platform {

float Random::range(float a, float b) {
    // 24 random bits over 2^24 - 1 reach both ends exactly.
    const auto bits = static_cast<std::uint32_t>(gen_() >> 40);
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    // Rounding may carry the sum just past an end; min and max also allow a > b.
    return std::clamp(a + (b - a) * t, std::min(a, b), std::max(a, b));
}

int Random::rangeInt(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(std::uniform_int_distribution<std::uint64_t>(0, n - 1)(gen_));
}

}  // namespace platform
