#pragma once

#include "game/core/BehaviourBase.h"

namespace game {

// A behaviour base that adds nothing to BehaviourBase; a named root for behaviours that
// want one.
class ExposableBehaviour : public BehaviourBase {
public:
    ~ExposableBehaviour() override;
};

}  // namespace game
