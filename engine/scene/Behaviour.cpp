#include "engine/scene/Behaviour.h"

#include "engine/scene/World.h"

namespace engine {

void Behaviour::SleepTicks() {
    if (World* world = OwnerWorld()) {
        world->SetTickAsleep(*this, true);
    } else {
        ticksAsleep_ = true;
    }
}

void Behaviour::WakeTicks() {
    if (!ticksAsleep_) {
        return;
    }
    if (World* world = OwnerWorld()) {
        world->SetTickAsleep(*this, false);
    } else {
        ticksAsleep_ = false;
    }
}

}  // namespace engine
