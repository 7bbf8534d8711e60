#pragma once

#include "engine/input/PointerEvent.h"

namespace engine {

// Implemented by components that react to clicks on their scene object in the world: a press
// and a release both over the object's collider, as the world picker reports it. The input
// system calls every active handler on the clicked object, in component order.
class WorldClickHandler {
public:
    virtual ~WorldClickHandler() = default;
    virtual void OnWorldClick(const PointerEvent& event) = 0;
};

}  // namespace engine
