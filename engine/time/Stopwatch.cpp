/*
 * Adds up real time over several start and stop pairs; a repeated start or stop changes nothing,
 * and reading it while running includes the unfinished stretch.
 */
#include "engine/time/Stopwatch.h"

namespace engine {

void Stopwatch::Start() {
    if (!running_) {
        started_ = SteadyClock::now();
        running_ = true;
    }
}

void Stopwatch::Stop() {
    if (running_) {
        accumulated_ += SteadyClock::now() - started_;
        running_ = false;
    }
}

double Stopwatch::ElapsedMilliseconds() const {
    auto total = accumulated_;
    if (running_) {
        total += SteadyClock::now() - started_;
    }
    return std::chrono::duration<double, std::milli>(total).count();
}

}  // namespace engine
