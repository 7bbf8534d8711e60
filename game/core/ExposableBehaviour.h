#pragma once

#include "game/core/BehaviourBase.h"

namespace game {

// A behaviour base with nothing of its own; kept for behaviours whose fields an inspector
// would show.
class ExposableBehaviour : public BehaviourBase {
public:
    ~ExposableBehaviour() override;
};

}  // namespace game
