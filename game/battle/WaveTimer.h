#pragma once

namespace game {

// The battle's wave clock: the first wave 10 s after the start, then one every 30 s, counted
// down by the scaled frame time. The moment a wave falls due is kept exact: the part of a
// frame that runs past it counts towards the next wave, so at any frame rate wave n comes at
// 10 + 30 n seconds (to within one frame), never later and later.
class WaveTimer {
public:
    static constexpr double FIRST_WAVE_DELAY = 10.0;
    static constexpr double WAVE_INTERVAL = 30.0;

    // Starts (or restarts) the countdown to the first wave.
    void Start();
    // Nothing pending any more.
    void Stop() { pending_ = false; }

    // Counts down by `delta` while a wave is pending; true in the frame the wave falls due.
    bool Tick(float delta);
    // Called after the due wave was spawned: the next one 30 s after the moment this one fell
    // due. Without it (after the last wave) nothing is pending any more. After a frame longer
    // than the interval the next wave is due at the next tick, so waves catch up one a frame.
    void ScheduleNext();

    bool IsPending() const { return pending_; }
    // Seconds to the pending wave (0 or less once it is due).
    double TimeNextWave() const { return timeNextWave_; }

private:
    // Frame times are floats (1/60 is not exact), so a countdown that lands within this of 0
    // counts as due: a wave is never put off by one frame through rounding.
    static constexpr double DUE_TOLERANCE = 1e-4;

    double timeNextWave_ = 0.0;
    bool pending_ = false;
};

}  // namespace game
