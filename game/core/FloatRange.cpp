#include "game/core/FloatRange.h"

#include "engine/scene/World.h"

namespace game {

float FloatRange::Random() const {
    return engine::World::Current()->Rng().Range(min, max);
}

}  // namespace game
