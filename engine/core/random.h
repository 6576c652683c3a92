#pragma once
// The engine's random source. Integer ranges exclude their upper bound, float
// ranges include both ends. Deterministic for a given seed on every platform.
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();
    // [min, max); returns min when max <= min.
    int Range(int min, int maxExclusive);
    // [min, max], both ends reachable.
    float Range(float min, float max);
    // [0, 1]
    float Value();

private:
    uint64_t s_[2]{};
};

} // namespace eng
