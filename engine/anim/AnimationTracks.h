#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/TrackNotice.h"
#include "engine/anim/TrackPlayback.h"
#include "engine/anim/TrackSubscribers.h"
#include "engine/anim/TrackSubscription.h"

namespace engine {

class PendingBonePose;
class SkeletonPose;

// The animation tracks of one posed skeleton. Each track plays one current entry, with a
// queue of entries waiting behind it; higher tracks are applied over lower ones, and an entry
// that replaces another blends in over its mix duration while the old one fades out.
//
// Notices (TrackNotice) are delivered only from inside Advance, after every track has been
// advanced, in this order:
//   1. notices caused by calls made since the previous Advance (START, INTERRUPT, END), in
//      call order;
//   2. then track by track, lowest index first; within a track in track-time order: the
//      current entry's cues and completed runs (a cue at the end of a loop before that loop's
//      COMPLETE, a cue at 0 of the next loop after it); when a queued entry takes over, the
//      old entry's INTERRUPT (and END without a mix), then the new entry's START and its own
//      cues and runs; an entry whose fade-out finished ENDs after the stretch it finished in.
// Handlers may call any function here except Advance. Notices their calls cause are delivered
// by the next Advance; an entry a handler replaces or clears has its still undelivered cues
// and completions dropped, because in the game's eyes they never happened.
// Only the current entry of a track reports cues and completions: a replaced attack fading
// out never fires its "attack_point". Fade-out entries report START, INTERRUPT and END only.
class AnimationTracks {
public:
    using Handler = TrackSubscribers::Handler;
    static constexpr int kMaxTracks = 16;
    // Entries the tracks are made with: two tracks, each with a current entry, one queued, one
    // fading beneath and one ended whose END waits for the next delivery. A skeleton that keeps
    // more alive at once gets further entries as it needs them.
    static constexpr size_t kBlockEntries = 8;

    // The tracks animate `pose`, which must outlive them, and tell `subscribers` (a list of
    // their own when none is given).
    explicit AnimationTracks(SkeletonPose& pose,
                             std::shared_ptr<TrackSubscribers> subscribers = nullptr);
    ~AnimationTracks();
    AnimationTracks(const AnimationTracks&) = delete;
    AnimationTracks& operator=(const AnimationTracks&) = delete;

    // --- Playing
    // Makes the animation the current entry of `track` at once, dropping the track's queue;
    // the old current entry fades out over the new entry's mix duration (the default mix,
    // changeable on the returned entry before the next Advance). Null, with a warning in the
    // engine log, for an unknown animation or a track outside 0..kMaxTracks-1.
    TrackPlayback* Play(int track, std::string_view animation, bool loop);
    TrackPlayback* Play(int track, const KeyframeAnimation& animation, bool loop);
    // Queues the animation behind the last entry of `track`. With delay > 0 it starts that many
    // seconds after the previous entry started; with delay <= 0 at the previous entry's end
    // plus delay (for a looping one, the end of the loop it is in when this is called). On an
    // empty track it starts now, or after `delay` seconds when delay > 0.
    TrackPlayback* Enqueue(int track, std::string_view animation, bool loop, float delay);
    TrackPlayback* Enqueue(int track, const KeyframeAnimation& animation, bool loop, float delay);
    // Fades the track's influence out over `mixDuration` seconds, dropping its queue; the track
    // is empty afterwards. Null when the track has nothing to fade.
    TrackPlayback* FadeOut(int track, float mixDuration);
    // Queues such a fade-out behind the track's last entry (delay as for Enqueue). Null when the
    // track is empty.
    TrackPlayback* EnqueueFadeOut(int track, float mixDuration, float delay);
    // Ends every entry of the track at once, without a fade.
    void ClearTrack(int track);
    void ClearAll();
    // The current entry of `track`, null when the track is empty.
    TrackPlayback* Current(int track) const;
    // One more than the highest track ever used: Current is null from there on.
    int TrackCount() const { return trackCount_; }

    // --- Settings
    // Overall speed of every track; negative values are taken as 0 (frozen).
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    // The mix duration new entries start with.
    float DefaultMix() const { return defaultMix_; }
    void SetDefaultMix(float seconds);
    const KeyframeAnimation* FindAnimation(std::string_view name) const;
    // The duration of the named animation in seconds; 0 when there is none.
    float Duration(std::string_view name) const;

    // --- Notices
    // The handler hears every notice until the returned handle goes (see TrackSubscribers).
    [[nodiscard]] TrackSubscription Subscribe(Handler handler);
    // True while handlers are being called.
    bool IsDelivering() const { return inDelivery_; }

    // --- Frame
    // Moves every track on by `delta` seconds (times the time scales) and delivers notices.
    void Advance(float delta);
    // Writes the tracks' blended pose into the bones and slots of the pose (bones start from
    // their setup pose). World transforms are left to SkeletonPose::ComputeWorld.
    void Apply();
    // What one application showed alone: the animation of the one entry playing (null while
    // several tracks play, or an entry fades out or blends in), at its animation time.
    struct Shown {
        const KeyframeAnimation* sole = nullptr;
        float time = 0.0f;
        bool loops = false;
    };
    // The same, with the bones left to be posed when first read (SkeletonPose::DeferBones):
    // slots and the entries' own state change now, exactly as Apply changes them. Tells
    // `shown` what the pass showed, found on the way instead of by a second walk.
    void ApplyDeferringBones(Shown* shown = nullptr);

private:
    bool CheckTrack(int track, std::string_view call);
    const KeyframeAnimation* Lookup(std::string_view name) const;
    bool OwnsAnimation(const KeyframeAnimation& animation) const;
    static void MarkHeld(TrackPlayback& fading, const TrackPlayback& successor);
    TrackPlayback* Acquire(int track, const KeyframeAnimation* animation, bool loop);
    TrackPlayback* NewEntry();
    TrackPlayback* StartNow(int track, const KeyframeAnimation* animation, bool loop);
    TrackPlayback* Append(int track, const KeyframeAnimation* animation, bool loop, float delay);
    TrackPlayback* Last(int track) const;
    static double StartTime(const TrackPlayback& previous, float delay);
    void MakeCurrent(int track, TrackPlayback& entry);
    void HandOver(TrackPlayback& old, TrackPlayback& successor);
    void DropQueue(int track);
    void Retire(TrackPlayback& entry);
    void RetireFading(TrackPlayback* from);
    void Notify(TrackNotice::Kind kind, TrackPlayback& entry,
                const KeyframeAnimation::Cue* cue = nullptr);

    void AdvanceTrack(int track, double delta);
    void RunStretch(TrackPlayback& entry, double delta, double endTime);
    void AdvanceFading(TrackPlayback* from, double delta);
    void FinishFadeOut(int track);
    void Report(TrackPlayback& entry, double from, double to);
    void ReportLooping(TrackPlayback& entry, double from, double to, bool inclusive);
    void ReportOnce(TrackPlayback& entry, double from, double to, bool inclusive);
    static double NextReportAfter(const TrackPlayback& entry, double to);
    void Deliver();

    // Returns the entry's animation time it applied (0 for a fade-out entry).
    float ApplyEntry(TrackPlayback& entry, PendingBonePose* bones);
    void ApplyFading(TrackPlayback& entry, float successorMix, PendingBonePose* bones);
    void ApplyLayer(const KeyframeAnimation& animation, float time,
                    const KeyframeAnimation::Weights& weights, PendingBonePose* bones);

    // What every step reads comes first: the counts, the waiting notices and the tracks in
    // one line, then the entries they point at.
    SkeletonPose& pose_;
    int trackCount_ = 0;
    float timeScale_ = 1.0f;
    float defaultMix_ = 0.0f;
    bool inDelivery_ = false;
    std::vector<TrackNotice> pending_;
    std::array<TrackPlayback*, kMaxTracks> tracks_{};
    // The entries live beside the tracks that point at them, so a step reads one place.
    std::array<TrackPlayback, kBlockEntries> block_;
    std::vector<TrackPlayback*> retired_;    // ended; returned to the pool after the next delivery
    std::vector<TrackPlayback*> free_;
    std::vector<TrackPlayback*> releasing_;  // ended entries whose END is being delivered
    std::vector<TrackNotice> delivering_;
    std::shared_ptr<TrackSubscribers> subscribers_;
    // The most channels an animation of the model has: room each entry's held flags take.
    size_t heldCapacity_ = 0;
    std::vector<std::unique_ptr<TrackPlayback>> extra_;
    // The held flags of the block's entries, side by side, and of each extra entry.
    std::unique_ptr<uint8_t[]> heldFlags_;
    std::vector<std::unique_ptr<uint8_t[]>> extraHeld_;
};

}  // namespace engine
