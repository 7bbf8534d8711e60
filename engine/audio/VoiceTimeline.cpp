/*
 * Derives the play position from an anchor plus the time elapsed since, so nothing has to tick.
 * The times passed in must all come from one clock.
 */
#include "engine/audio/VoiceTimeline.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceTimeline::VoiceTimeline(double length, double from, bool loop, double now)
    : length_(std::max(length, 0.0)), loop_(loop) {
    Anchor(std::clamp(from, 0.0, length_), now);
}

// Time that runs backwards (a misbehaving injected clock) holds the position still.
double VoiceTimeline::Unwrapped(double now) const {
    if (paused_) {
        return anchorPosition_;
    }
    return anchorPosition_ + std::max(now - anchorTime_, 0.0);
}

double VoiceTimeline::Position(double now) const {
    const double p = Unwrapped(now);
    if (!loop_) {
        return std::min(p, length_);
    }
    // A 2 s loop 5 s after its start is at 1; the guard avoids fmod by zero, which is NaN.
    return length_ > 0.0 ? std::fmod(p, length_) : 0.0;
}

bool VoiceTimeline::IsFinished(double now) const {
    return !loop_ && !paused_ && Unwrapped(now) >= length_;
}

void VoiceTimeline::Anchor(double position, double now) {
    anchorPosition_ = position;
    anchorTime_ = now;
}

void VoiceTimeline::Pause(double now) {
    if (!paused_) {
        Anchor(Position(now), now);
        paused_ = true;
    }
}

void VoiceTimeline::Resume(double now) {
    if (paused_) {
        paused_ = false;
        // Pause stored the position already; moving only the time leaves the paused span out.
        anchorTime_ = now;
    }
}

void VoiceTimeline::Seek(double position, double now) {
    Anchor(std::clamp(position, 0.0, length_), now);
}

void VoiceTimeline::SetLooping(bool loop, double now) {
    // Wraps the position before the flag changes; otherwise that 2 s loop would count as finished
    // at 5 s.
    Anchor(Position(now), now);
    loop_ = loop;
}

}  // namespace engine
