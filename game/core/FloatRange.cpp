/*
 * Draws from the current world's generator, so Random needs a current world; the data keys equal
 * the member names.
 */
#include "game/core/FloatRange.h"

#include "engine/data/RecordFields.h"
#include "engine/scene/World.h"

namespace game {

float FloatRange::Random() const {
    return engine::World::Current()->Rng().Range(min, max);
}

void DescribeRecord(engine::RecordFields<FloatRange>& f) {
    f.Add("min", &FloatRange::min).Add("max", &FloatRange::max);
}

}  // namespace game
