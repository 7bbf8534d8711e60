/*
 * Ties input to the world's frame phases and to the triggers already present.
 */
#include "engine/input/InputSystem.h"

#include <vector>

#include "engine/input/PointerTrigger.h"

namespace engine {

InputSystem::InputSystem(World& world) : world_(world) {
    world_.AddSystem(this);
    std::vector<PointerTrigger*> present;
    world_.FindAll(present);
    for (PointerTrigger* trigger : present) {
        pointers_.Register(trigger);
    }
}

InputSystem::~InputSystem() {
    world_.RemoveSystem(this);
}

void InputSystem::OnFramePhase(FramePhase phase) {
    if (phase == FramePhase::INPUT) {
        // Advance must come first, or Dispatch would route the previous frame's presses.
        input_.Advance();
        pointers_.Dispatch(input_);
    }
}

}  // namespace engine
