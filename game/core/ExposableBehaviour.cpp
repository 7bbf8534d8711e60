#include "game/core/ExposableBehaviour.h"

namespace game {

ExposableBehaviour::~ExposableBehaviour() = default;

}  // namespace game
