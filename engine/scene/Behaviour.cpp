/*
 * Puts a behaviour's ticks to sleep and wakes them, leaving the walks and alarms to the World.
 * Without a world just the ticksAsleep_ flag changes, and no alarm is set.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/World.h"

namespace engine {

void Behaviour::SleepTicks() {
    wakeFrame_ = 0;
    if (World* world = OwnerWorld()) {
        world->SetTickAsleep(*this, true);
    } else {
        ticksAsleep_ = true;
    }
}

void Behaviour::WakeTicks() {
    wakeFrame_ = 0;
    if (!ticksAsleep_) {
        return;
    }
    if (World* world = OwnerWorld()) {
        world->SetTickAsleep(*this, false);
    } else {
        ticksAsleep_ = false;
    }
}

void Behaviour::SleepTicksUntil(uint64_t frame) {
    World* world = OwnerWorld();
    if (world == nullptr) {
        ticksAsleep_ = true;
        return;
    }
    world->SetTickAsleep(*this, true);
    // Zero stands for no alarm, so a request for frame 0 is stored as 1 to stay a real one.
    wakeFrame_ = frame == 0 ? 1 : frame;
    world->SetAlarm(*this, wakeFrame_);
}

void Behaviour::RunStateChanged() {
    if (World* world = OwnerWorld()) {
        world->RefreshWalkEntries(*this);
    }
}

bool Behaviour::TickPassedThisFrame() const {
    const World* world = OwnerWorld();
    return world != nullptr && world->TickWalkPassed(tickSlot_);
}

}  // namespace engine
