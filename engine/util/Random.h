#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The engine's seedable random numbers. One stream per engine, so a seeded headless run repeats
/// itself exactly. Main thread only.
class Random {
public:
    explicit Random(uint64_t seed = 20261222) : m_rng(seed) {}
    void Seed(uint64_t seed) { m_rng.seed(seed); }
    /// A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// A uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

private:
    std::mt19937_64 m_rng;
};

}  // namespace engine
