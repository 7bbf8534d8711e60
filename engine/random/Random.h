#pragma once

#include <cstdint>

#include "engine/math/Vec3.h"

namespace engine {

// The game's one seeded random generator (xoshiro128**, seeded through splitmix64). Its own
// range mapping keeps every draw identical on every platform and standard library, so the same
// seed plays the same battle.
class Random {
public:
    explicit Random(uint64_t seed = 1);

    void Seed(uint64_t seed);
    uint64_t SeedValue() const { return seed_; }

    // A uniform integer in [min, maxExclusive); min when the range is empty.
    int32_t Range(int32_t min, int32_t maxExclusive);
    // A uniform integer in [min, max], both ends included (INT32_MAX too); min when max < min.
    // It draws what Range(min, max + 1) draws wherever that exists.
    int32_t RangeInclusive(int32_t min, int32_t max);
    // A uniform float in [min, max], both ends included.
    float Range(float min, float max);
    // A uniform float in [0, 1].
    float Value();
    // A uniform point inside the unit sphere (rejection sampling).
    Vec3 InsideUnitSphere();
    // The next raw 32 random bits.
    uint32_t NextBits();

private:
    // A uniform integer in [0, span) for 0 < span <= 2^32.
    uint64_t Below(uint64_t span);

    uint64_t seed_ = 1;
    uint32_t state_[4] = {};
};

}  // namespace engine
