#pragma once

namespace engine {
template <class S>
class RecordFields;
}  // namespace engine

namespace game {

// An inclusive range of floats, drawn from with the world's seeded generator.
struct FloatRange {
    FloatRange() = default;
    FloatRange(float minimum, float maximum) : min(minimum), max(maximum) {}

    // A uniform float from min to max, both included.
    float Random() const;

    float min = 0.0f;
    float max = 0.0f;
};

// In data a range is {"min": 2, "max": 5}.
void DescribeRecord(engine::RecordFields<FloatRange>& f);

}  // namespace game
