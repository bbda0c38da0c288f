/*
 * Draws uniform integers and floats from the one shared generator; an empty or reversed range
 * returns its lower bound without advancing the stream.
 */
#include "engine/util/Random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(m_rng);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
    return dist(m_rng);
}

}  // namespace engine
