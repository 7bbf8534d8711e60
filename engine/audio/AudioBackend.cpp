/*
 * Makes clocks that share one origin, fixed by the first call, so their readings can be compared.
 */
#include "engine/audio/AudioBackend.h"

#include <chrono>

namespace engine {

AudioTimeSource SteadyAudioTime() {
    using SteadyClock = std::chrono::steady_clock;
    static const SteadyClock::time_point origin = SteadyClock::now();
    return [] { return std::chrono::duration<double>(SteadyClock::now() - origin).count(); };
}

}  // namespace engine
