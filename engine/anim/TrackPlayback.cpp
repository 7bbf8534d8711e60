/*
 * Holds the clock, speed and blend state of one track entry and derives its animation position and
 * mix from them. Setters clamp their input, and Reset readies an entry for another animation.
 */
#include "engine/anim/TrackPlayback.h"

#include <algorithm>
#include <cmath>

namespace engine {

const std::string& TrackPlayback::AnimationName() const {
    static const std::string kNone;
    return animation_ != nullptr ? animation_->Name() : kNone;
}

// Looping moves the reports still ahead.
void TrackPlayback::SetLoops(bool loop) {
    loop_ = loop;
    // Forgets the known quiet stretch, so the next report is worked out anew.
    quietUntil_ = -std::numeric_limits<double>::infinity();
}

void TrackPlayback::SetTimeScale(float scale) {
    // NaN fails the comparison too and becomes 0.
    timeScale_ = scale > 0.0f ? scale : 0.0f;
}

void TrackPlayback::SetMixDuration(float seconds) {
    mixDuration_ = seconds > 0.0f ? seconds : 0.0f;
}

float TrackPlayback::AnimationTime() const {
    if (animation_ == nullptr || animation_->Duration() <= 0.0f) {
        return 0.0f;
    }
    const double duration = animation_->Duration();
    // At time 2.5 with duration 1, a loop gives 0.5 and a one-shot 1.
    return static_cast<float>(loop_ ? std::fmod(time_, duration) : std::min(time_, duration));
}

// Leaves heldRoom_ alone, since that storage belongs to the tracks; only its count is cleared.
void TrackPlayback::Reset(int track, const KeyframeAnimation* animation, bool loop) {
    animation_ = animation;
    track_ = track;
    loop_ = loop;
    current_ = false;
    advanced_ = false;
    applied_ = false;
    silenced_ = false;
    timeScale_ = 1.0f;
    mixDuration_ = 0.0f;
    mixTime_ = 0.0f;
    delay_ = 0.0f;
    startAt_ = 0.0;
    time_ = 0.0;
    quietUntil_ = -std::numeric_limits<double>::infinity();
    completedRuns_ = 0;
    next_ = nullptr;
    from_ = nullptr;
    heldCount_ = 0;
}

float TrackPlayback::MixProgress() const {
    // Without a duration the entry counts as fully blended, which also avoids dividing by zero.
    return mixDuration_ > 0.0f ? std::min(1.0f, mixTime_ / mixDuration_) : 1.0f;
}

}  // namespace engine
