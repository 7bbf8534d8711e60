#pragma once

#include <cstdint>

namespace engine {
template <class S>
class RecordFields;
}  // namespace engine

namespace game {

// An inclusive range of integers, drawn from with the world's seeded generator.
struct IntRange {
    IntRange() = default;
    IntRange(int32_t minimum, int32_t maximum) : min(minimum), max(maximum) {}

    // A uniform integer from min to max, both included.
    int32_t Random() const;

    int32_t min = 0;
    int32_t max = 0;
};

// In data a range is {"min": 2, "max": 4}.
void DescribeRecord(engine::RecordFields<IntRange>& f);

}  // namespace game
