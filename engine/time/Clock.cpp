/*
 * Steps game time by a fixed amount per frame, keeping scaled and unscaled totals.
 */
#include "engine/time/Clock.h"

#include <algorithm>

namespace engine {

// A zero or negative step becomes 1e-4 seconds.
void Clock::SetFixedStep(float seconds) { fixedStep_ = std::max(seconds, 1e-4f); }

void Clock::SetTimeScale(float scale) { timeScale_ = std::max(scale, 0.0f); }

void Clock::Advance() {
    ++frameCount_;
    unscaledDelta_ = fixedStep_;
    delta_ = fixedStep_ * timeScale_;
    unscaledTime_ += unscaledDelta_;
    time_ += delta_;
}

}  // namespace engine
