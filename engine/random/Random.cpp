/*
 * Turns a 64-bit seed into a repeatable stream of 32-bit draws and maps them to integers, floats
 * and points. Seed fills the four state words, NextBits advances them, and every other draw goes
 * through NextBits, so the order and number of calls decide all later results.
 */
#include "engine/random/Random.h"

#include <cstdint>

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must stay within 1 to 31: at 0 the right shift would be by 32, which is undefined.
uint32_t RotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    // Each SplitMix64 call advances x, so a and b always differ and the state can't be all zero,
    // from which NextBits would return only zeros.
    uint64_t x = seed;
    uint64_t a = SplitMix64(x);
    uint64_t b = SplitMix64(x);
    state_[0] = static_cast<uint32_t>(a);
    state_[1] = static_cast<uint32_t>(a >> 32);
    state_[2] = static_cast<uint32_t>(b);
    state_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextBits() {
    const uint32_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

uint64_t Random::Below(uint64_t wideSpan) {
    if (wideSpan > UINT32_MAX) {
        return NextBits();  // all 2^32 values: every draw of 32 bits is one of them
    }
    // Lemire's multiply-shift with rejection: unbiased and exact on every platform.
    const auto span = static_cast<uint32_t>(wideSpan);
    uint64_t product = static_cast<uint64_t>(NextBits()) * span;
    uint32_t low = static_cast<uint32_t>(product);
    // Only a low word under span can need a redraw, so the modulo is usually skipped. For span 6
    // the threshold is 2^32 mod 6 = 4, and low words 0 to 3 are redrawn.
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextBits()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return product >> 32;
}

int32_t Random::Range(int32_t min, int32_t maxExclusive) {
    // An empty range consumes no draw, so later results don't shift.
    if (maxExclusive <= min) {
        return min;
    }
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(Below(span)));
}

int32_t Random::RangeInclusive(int32_t min, int32_t max) {
    if (max < min) {
        return min;
    }
    // The span of [INT32_MIN, INT32_MAX] is 2^32: counted in 64 bits, every end can be drawn.
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min + 1);
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(Below(span)));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    return static_cast<float>(NextBits() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, which fixes which draw becomes x, y and z. Each rejected
        // point costs three more draws.
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.LengthSquared() <= 1.0f) {
            return p;
        }
    }
}

}  // namespace engine
