#include "game/core/IntRange.h"

#include <limits>

#include "engine/data/RecordFields.h"
#include "engine/scene/World.h"

namespace game {

int32_t IntRange::Random() const {
    // The generator's upper bound is exclusive; the largest int has no successor, so a range
    // ending there cannot draw its very last value.
    const int32_t end = max == std::numeric_limits<int32_t>::max() ? max : max + 1;
    return engine::World::Current()->Rng().Range(min, end);
}

void DescribeRecord(engine::RecordFields<IntRange>& f) {
    f.Add("min", &IntRange::min).Add("max", &IntRange::max);
}

}  // namespace game
