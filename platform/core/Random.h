// The one random source of the game; seeded from the command line so runs repeat.
#pragma once

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) : gen_(seed) {}
    void reseed(std::uint64_t seed) { gen_.seed(seed); }
    // Uniform in [a, b], both ends included.
    float range(float a, float b);
    // Uniform in [0, n); 0 when n <= 0.
    int rangeInt(int n);
    // Uniform in [lo, hi); lo when hi <= lo.
    int rangeInt(int lo, int hi) { return lo + rangeInt(hi - lo); }

private:
    std::mt19937_64 gen_;
};

}  // namespace platform
