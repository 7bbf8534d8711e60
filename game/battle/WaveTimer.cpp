#include "game/battle/WaveTimer.h"

namespace game {

void WaveTimer::Start() {
    timeNextWave_ = FIRST_WAVE_DELAY;
    pending_ = true;
}

bool WaveTimer::Tick(float delta) {
    if (!pending_) {
        return false;
    }
    timeNextWave_ -= delta;
    if (timeNextWave_ > DUE_TOLERANCE) {
        return false;
    }
    pending_ = false;
    // A remainder inside the tolerance is rounding, not time still to wait: it is not carried.
    if (timeNextWave_ > 0.0) {
        timeNextWave_ = 0.0;
    }
    return true;
}

void WaveTimer::ScheduleNext() {
    timeNextWave_ += WAVE_INTERVAL;
    pending_ = true;
}

}  // namespace game
