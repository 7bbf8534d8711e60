#pragma once

#include <cstdint>

namespace engine {

// The simulation clock. Every frame advances by one fixed step; the time scale stretches the
// scaled delta only (0 pauses scaled time, unscaled time runs on). Times are kept in double so
// long runs do not drift, and handed out as float.
class Clock {
public:
    static constexpr float kDefaultFixedStep = 1.0f / 60.0f;

    float FixedStep() const { return fixedStep_; }
    void SetFixedStep(float seconds);
    float TimeScale() const { return timeScale_; }
    // Negative scales are clamped to 0.
    void SetTimeScale(float scale);
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    float Delta() const { return delta_; }
    float UnscaledDelta() const { return unscaledDelta_; }
    float Time() const { return static_cast<float>(time_); }
    double TimePrecise() const { return time_; }
    float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
    double UnscaledTimePrecise() const { return unscaledTime_; }
    uint64_t FrameCount() const { return frameCount_; }

    // Advances one frame of one fixed step.
    void Advance();

private:
    float fixedStep_ = kDefaultFixedStep;
    float timeScale_ = 1.0f;
    int targetFrameRate_ = 60;
    float delta_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    uint64_t frameCount_ = 0;
};

}  // namespace engine
