#pragma once

#include <cstddef>

#include "engine/scene/Component.h"

namespace engine {

// A component with per-frame steps. The life cycle, in order:
//   OnCreated -> OnEnabled -> OnFirstFrame (just before its first Tick) -> Tick / LateTick each
//   frame while active -> OnDisabled / OnEnabled as activation changes -> OnDestroyed.
// OnFirstFrame runs once, on the first frame in which the behaviour is active; one created
// during a frame's walk joins the walk of the next frame.
class Behaviour : public Component {
public:
    bool HasRunFirstFrame() const { return firstFrameDone_; }

protected:
    virtual void OnFirstFrame() {}
    virtual void Tick() {}
    virtual void LateTick() {}

private:
    friend class World;

    bool firstFrameDone_ = false;
    size_t walkSlot_ = static_cast<size_t>(-1);
};

}  // namespace engine
