/*
 * Draws through RangeInclusive on the current world's generator, so max itself can come up and a
 * current world is needed.
 */
#include "game/core/IntRange.h"

#include "engine/data/RecordFields.h"
#include "engine/scene/World.h"

namespace game {

int32_t IntRange::Random() const {
    return engine::World::Current()->Rng().RangeInclusive(min, max);
}

void DescribeRecord(engine::RecordFields<IntRange>& f) {
    f.Add("min", &IntRange::min).Add("max", &IntRange::max);
}

}  // namespace game
