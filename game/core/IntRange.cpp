#include "game/core/IntRange.h"

#include "engine/scene/World.h"

namespace game {

int32_t IntRange::Random() const {
    return engine::World::Current()->Rng().RangeInclusive(min, max);
}

}  // namespace game
