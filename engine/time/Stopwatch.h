#pragma once

#include <chrono>

namespace engine {

// Measures real elapsed time (a monotonic clock), independent of the game clock.
class Stopwatch {
public:
    void Start();
    void Stop();
    bool IsRunning() const { return running_; }
    double ElapsedMilliseconds() const;

private:
    using SteadyClock = std::chrono::steady_clock;
    SteadyClock::time_point started_{};
    SteadyClock::duration accumulated_{};
    bool running_ = false;
};

}  // namespace engine
