#pragma once

namespace engine {

// The play position of one voice as a function of time: an anchor (a position at a moment)
// that moves on while running, wraps when looping and stops at the end otherwise. Pausing,
// seeking and changing the loop flag re-anchor, so the position never jumps.
class VoiceTimeline {
public:
    VoiceTimeline(double length, double from, bool loop, double now);

    double Length() const { return length_; }
    bool IsLooping() const { return loop_; }
    bool IsPaused() const { return paused_; }

    double Position(double now) const;
    // A running one-shot voice that reached the end of its clip; a paused voice held at the
    // end finishes once resumed.
    bool IsFinished(double now) const;

    void Pause(double now);
    void Resume(double now);
    // Moves to a position clamped to [0, length].
    void Seek(double position, double now);
    void SetLooping(bool loop, double now);

private:
    double Unwrapped(double now) const;
    void Anchor(double position, double now);

    double length_;
    double anchorPosition_ = 0.0;
    double anchorTime_ = 0.0;
    bool loop_;
    bool paused_ = false;
};

}  // namespace engine
