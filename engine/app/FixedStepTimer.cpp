/*
 * Banks elapsed time scaled by the speed, hands out the whole steps in it and carries the
 * remainder to the next call.
 */
#include "engine/app/FixedStepTimer.h"

#include <algorithm>
#include <cmath>

namespace engine {

FixedStepTimer::FixedStepTimer(double stepSeconds, int maxStepsPerFrame)
    : step_(stepSeconds > 0.0 ? stepSeconds : 1.0 / 60.0),
      maxStepsPerFrame_(std::max(1, maxStepsPerFrame)) {}

void FixedStepTimer::SetSpeed(int speed) {
    speed_ = std::max(1, speed);
}

int FixedStepTimer::Advance(double elapsedSeconds) {
    accumulated_ += std::max(0.0, elapsedSeconds) * speed_;
    // A hair of tolerance, so 1/60 s of real time is one step despite rounding.
    const double due = std::floor(accumulated_ / step_ + 1e-9);
    const int cap = maxStepsPerFrame_ * speed_;
    // Past the cap only the part step is kept: with 0.1 s steps, a cap of 5 and 0.93 s banked, 5
    // steps run and 0.03 s stays.
    if (due > cap) {
        accumulated_ = std::fmod(accumulated_, step_);
        return cap;
    }
    // The tolerance can count a step slightly early, which would leave a tiny negative remainder.
    accumulated_ = std::max(0.0, accumulated_ - due * step_);
    return static_cast<int>(due);
}

double FixedStepTimer::UntilNextStep() const {
    return std::max(0.0, (step_ - accumulated_) / speed_);
}

}  // namespace engine
