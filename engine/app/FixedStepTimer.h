#pragma once

namespace engine {

// Turns real time into a number of fixed simulation steps: elapsed time accumulates and each
// whole step it holds is one step to run. A speed-up runs more steps, never longer ones. So
// that a slow frame cannot snowball, one frame runs at most maxStepsPerFrame x speed steps;
// the rest of a long stall is dropped.
class FixedStepTimer {
public:
    FixedStepTimer(double stepSeconds, int maxStepsPerFrame);

    int Speed() const { return speed_; }
    // Speeds below 1 count as 1.
    void SetSpeed(int speed);

    // Adds elapsed real seconds (negative counts as 0) and returns the steps due now.
    int Advance(double elapsedSeconds);
    // Real seconds until the next step is due.
    double UntilNextStep() const;

private:
    double step_;
    int maxStepsPerFrame_;
    int speed_ = 1;
    double accumulated_ = 0.0;  // game seconds not yet stepped
};

}  // namespace engine
