/*
 * Steps the world in a plain loop, testing the quit flags and the frame limit before each step.
 */
#include "engine/app/HeadlessLoop.h"

#include "engine/app/QuitSignal.h"
#include "engine/scene/World.h"

namespace engine {

uint64_t HeadlessLoop::Run(World& world, uint64_t frames) {
    uint64_t steps = 0;
    while (!quitRequested_ && !QuitSignal::Raised() && (frames == kNoLimit || steps < frames)) {
        world.Step();
        ++steps;
    }
    return steps;
}

}  // namespace engine
