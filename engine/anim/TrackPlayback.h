#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/KeyframeAnimation.h"

namespace engine {

// One animation on a track of AnimationTracks: the current one, one waiting in the track's
// queue, or one fading out beneath its successor. A fade-out entry has no animation and only
// takes the track's influence away. The tracks own their entries: a pointer to one stays
// valid until its END notice has been delivered, so keep it no longer than that.
class TrackPlayback {
public:
    // Null for a fade-out entry.
    const KeyframeAnimation* Animation() const { return animation_; }
    // Empty for a fade-out entry.
    const std::string& AnimationName() const;
    bool IsFadeOut() const { return animation_ == nullptr; }
    int Track() const { return track_; }
    bool IsCurrent() const { return current_; }
    // The entry queued right after this one, if any.
    TrackPlayback* Next() const { return next_; }

    bool Loops() const { return loop_; }
    void SetLoops(bool loop);
    // This entry's own speed, multiplied with the tracks' overall scale. Negative values are
    // taken as 0 (frozen).
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    // Seconds over which this entry blends in over what it replaces (and fades that out).
    // Set it before the next Advance to affect the current change.
    float MixDuration() const { return mixDuration_; }
    void SetMixDuration(float seconds);
    // The delay it was queued with.
    float Delay() const { return delay_; }

    // Seconds this entry has played since it became current (its own time scale applied).
    double TrackTime() const { return time_; }
    // The position within the animation: wrapped for a loop, held at the end for a one-shot.
    float AnimationTime() const;
    // Runs completed so far: loops of a looping entry, 1 once a one-shot reached its end.
    int CompletedRuns() const { return completedRuns_; }
    // Whether the entry is still blending in (over what it replaces, or from the setup pose):
    // then its pose is not the animation's alone.
    bool IsBlending() const { return from_ != nullptr || MixProgress() < 1.0f; }

private:
    friend class AnimationTracks;

    void Reset(int track, const KeyframeAnimation* animation, bool loop);
    // 0 to 1: how far this entry has blended in.
    float MixProgress() const;
    std::span<const uint8_t> Held() const { return {heldRoom_, heldCount_}; }

    // What a step reads comes first, together.
    const KeyframeAnimation* animation_ = nullptr;
    TrackPlayback* next_ = nullptr;
    TrackPlayback* from_ = nullptr;  // fading out beneath this one
    int track_ = 0;
    bool loop_ = false;
    bool current_ = false;
    bool advanced_ = false;  // played some time already (time 0 has been reported)
    bool applied_ = false;   // shown in a pose at least once
    bool silenced_ = false;  // replaced by a call: its undelivered cues and runs are dropped
    float timeScale_ = 1.0f;
    float mixDuration_ = 0.0f;
    float mixTime_ = 0.0f;
    double time_ = 0.0;
    // The track time of the first cue or run's end still ahead of the last stretch reported;
    // until the entry reaches it a step has nothing to report. -infinity when not known.
    double quietUntil_ = -std::numeric_limits<double>::infinity();
    double startAt_ = 0.0;  // queued: the previous entry's track time at which this one starts
    float delay_ = 0.0f;
    int completedRuns_ = 0;
    // For an entry fading out: per channel, whether its successor keys the same property.
    // The room (one flag per channel of the model's busiest animation) is the tracks'.
    uint8_t* heldRoom_ = nullptr;
    uint32_t heldCount_ = 0;
};

}  // namespace engine
