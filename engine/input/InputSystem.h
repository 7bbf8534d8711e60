#pragma once

#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/World.h"

namespace engine {

// The input of one World. At the input phase of every frame it applies the injected events
// to the state that behaviours read during the frame, then routes pointer presses to
// triggers and world click handlers. It joins the world on construction and leaves it on
// destruction, so it must be created after the world; triggers already enabled by then are
// picked up.
class InputSystem : public WorldSystem {
public:
    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    Input& State() { return input_; }
    const Input& State() const { return input_; }
    PointerDispatcher& Pointers() { return pointers_; }

    void OnFramePhase(FramePhase phase) override;

private:
    World& world_;
    Input input_;
    PointerDispatcher pointers_;
};

}  // namespace engine
