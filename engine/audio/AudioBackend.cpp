#include "engine/audio/AudioBackend.h"

#include <chrono>

namespace engine {

AudioTimeSource SteadyAudioTime() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point origin = Clock::now();
    return [] { return std::chrono::duration<double>(Clock::now() - origin).count(); };
}

}  // namespace engine
