#pragma once

#include <cstdint>

namespace engine {

class World;

// The front end without a window: steps the world as fast as it can, for a number of frames
// or until asked to quit (by RequestQuit, from game code, or by SIGINT/SIGTERM).
class HeadlessLoop {
public:
    static constexpr uint64_t kNoLimit = 0;

    // Returns the number of steps run.
    uint64_t Run(World& world, uint64_t frames = kNoLimit);
    void RequestQuit() { quitRequested_ = true; }

private:
    bool quitRequested_ = false;
};

}  // namespace engine
