#include "engine/anim/AnimationTracks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <fmt/format.h>

#include "engine/anim/SkeletonPose.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Room for the notices and ended entries of a busy frame, so that ordinary frames never grow
// the buffers.
constexpr size_t kReservedNotices = 16;
}  // namespace

AnimationTracks::AnimationTracks(SkeletonPose& pose, std::shared_ptr<TrackSubscribers> subscribers)
    : pose_(pose),
      subscribers_(subscribers != nullptr ? std::move(subscribers) : TrackSubscribers::Create()) {
    pending_.reserve(kReservedNotices);
    delivering_.reserve(kReservedNotices);
    retired_.reserve(kBlockEntries);
    releasing_.reserve(kBlockEntries);
    free_.reserve(kBlockEntries);
    size_t channels = 0;
    for (const KeyframeAnimation& animation : pose_.Model().Animations()) {
        channels = std::max(channels, animation.Channels().size());
    }
    heldCapacity_ = channels;
    // Every entry can be a layer of a deferred pose, each with its held flags.
    pose_.ReserveDeferredLayers(kBlockEntries, kBlockEntries * heldCapacity_);
    heldFlags_ = std::make_unique<uint8_t[]>(kBlockEntries * heldCapacity_);
    // Taken from the back: the first entry of the block is the first one played.
    for (size_t i = kBlockEntries; i-- > 0;) {
        block_[i].heldRoom_ = heldFlags_.get() + i * heldCapacity_;
        free_.push_back(&block_[i]);
    }
}

TrackPlayback* AnimationTracks::NewEntry() {
    extraHeld_.push_back(std::make_unique<uint8_t[]>(heldCapacity_));
    extra_.push_back(std::unique_ptr<TrackPlayback>(new TrackPlayback()));
    extra_.back()->heldRoom_ = extraHeld_.back().get();
    return extra_.back().get();
}

AnimationTracks::~AnimationTracks() = default;

// --- Playing -------------------------------------------------------------------------------

TrackPlayback* AnimationTracks::Play(int track, std::string_view animation, bool loop) {
    const KeyframeAnimation* found = Lookup(animation);
    return found != nullptr ? Play(track, *found, loop) : nullptr;
}

TrackPlayback* AnimationTracks::Play(int track, const KeyframeAnimation& animation, bool loop) {
    if (!CheckTrack(track, "Play") || !OwnsAnimation(animation)) {
        return nullptr;
    }
    return StartNow(track, &animation, loop);
}

TrackPlayback* AnimationTracks::Enqueue(int track, std::string_view animation, bool loop,
                                        float delay) {
    const KeyframeAnimation* found = Lookup(animation);
    return found != nullptr ? Enqueue(track, *found, loop, delay) : nullptr;
}

TrackPlayback* AnimationTracks::Enqueue(int track, const KeyframeAnimation& animation, bool loop,
                                        float delay) {
    if (!CheckTrack(track, "Enqueue") || !OwnsAnimation(animation)) {
        return nullptr;
    }
    return Append(track, &animation, loop, delay);
}

TrackPlayback* AnimationTracks::FadeOut(int track, float mixDuration) {
    if (!CheckTrack(track, "FadeOut") || tracks_[track] == nullptr) {
        return nullptr;
    }
    TrackPlayback* entry = StartNow(track, nullptr, false);
    entry->SetMixDuration(mixDuration);
    return entry;
}

TrackPlayback* AnimationTracks::EnqueueFadeOut(int track, float mixDuration, float delay) {
    if (!CheckTrack(track, "EnqueueFadeOut") || Last(track) == nullptr) {
        return nullptr;
    }
    TrackPlayback* entry = Append(track, nullptr, false, delay);
    entry->SetMixDuration(mixDuration);
    return entry;
}

void AnimationTracks::ClearTrack(int track) {
    if (!CheckTrack(track, "ClearTrack") || tracks_[track] == nullptr) {
        return;
    }
    DropQueue(track);
    TrackPlayback* current = tracks_[track];
    current->silenced_ = true;
    tracks_[track] = nullptr;
    Retire(*current);
}

void AnimationTracks::ClearAll() {
    for (int t = 0; t < trackCount_; ++t) {
        ClearTrack(t);
    }
}

TrackPlayback* AnimationTracks::Current(int track) const {
    return track >= 0 && track < trackCount_ ? tracks_[track] : nullptr;
}

// --- Settings ------------------------------------------------------------------------------

void AnimationTracks::SetTimeScale(float scale) {
    timeScale_ = scale > 0.0f ? scale : 0.0f;
}

void AnimationTracks::SetDefaultMix(float seconds) {
    defaultMix_ = seconds > 0.0f ? seconds : 0.0f;
}

const KeyframeAnimation* AnimationTracks::FindAnimation(std::string_view name) const {
    return pose_.Model().FindAnimation(name);
}

float AnimationTracks::Duration(std::string_view name) const {
    const KeyframeAnimation* animation = FindAnimation(name);
    return animation != nullptr ? animation->Duration() : 0.0f;
}

TrackSubscription AnimationTracks::Subscribe(Handler handler) {
    return subscribers_->Subscribe(std::move(handler));
}

// --- Entry bookkeeping ---------------------------------------------------------------------

bool AnimationTracks::CheckTrack(int track, std::string_view call) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Warning(
            fmt::format("{0}: track {1} is outside 0 to {2}", call, track, kMaxTracks - 1));
        return false;
    }
    trackCount_ = std::max(trackCount_, track + 1);
    return true;
}

const KeyframeAnimation* AnimationTracks::Lookup(std::string_view name) const {
    const KeyframeAnimation* found = FindAnimation(name);
    if (found == nullptr) {
        Log::Warning(
            fmt::format("skeleton \"{0}\" has no animation \"{1}\"", pose_.Model().Name(), name));
    }
    return found;
}

// An animation of another model would key bones and slots this pose does not have.
bool AnimationTracks::OwnsAnimation(const KeyframeAnimation& animation) const {
    const auto& all = pose_.Model().Animations();
    const bool owned = !all.empty() && std::greater_equal<>()(&animation, &all.front()) &&
                       std::less_equal<>()(&animation, &all.back());
    if (!owned) {
        Log::Warning(fmt::format("animation \"{0}\" is not one of skeleton \"{1}\"",
                                 animation.Name(), pose_.Model().Name()));
    }
    return owned;
}

TrackPlayback* AnimationTracks::Acquire(int track, const KeyframeAnimation* animation, bool loop) {
    TrackPlayback* entry;
    if (free_.empty()) {
        entry = NewEntry();
    } else {
        entry = free_.back();
        free_.pop_back();
    }
    entry->Reset(track, animation, loop);
    entry->mixDuration_ = defaultMix_;
    return entry;
}

// An old entry that was never shown is dropped rather than faded: blending from a pose nobody
// saw would make the new animation start from something that never appeared.
TrackPlayback* AnimationTracks::StartNow(int track, const KeyframeAnimation* animation, bool loop) {
    DropQueue(track);
    TrackPlayback* old = tracks_[track];
    TrackPlayback& entry = *Acquire(track, animation, loop);
    if (old != nullptr) {
        old->silenced_ = true;
        old->current_ = false;
        Notify(TrackNotice::Kind::INTERRUPT, *old);
        if (old->applied_) {
            entry.from_ = old;
        } else {
            entry.from_ = old->from_;
            old->from_ = nullptr;
            Retire(*old);
        }
        if (entry.from_ != nullptr) {
            MarkHeld(*entry.from_, entry);
        }
    }
    MakeCurrent(track, entry);
    return &entry;
}

TrackPlayback* AnimationTracks::Append(int track, const KeyframeAnimation* animation, bool loop,
                                       float delay) {
    TrackPlayback* last = Last(track);
    TrackPlayback& entry = *Acquire(track, animation, loop);
    entry.delay_ = delay;
    if (last != nullptr) {
        entry.startAt_ = StartTime(*last, delay);
        last->next_ = &entry;
    } else if (delay > 0.0f) {
        // Nothing to wait behind: an empty fade-out entry holds the track until the delay ends.
        TrackPlayback& wait = *Acquire(track, nullptr, false);
        MakeCurrent(track, wait);
        wait.next_ = &entry;
        entry.startAt_ = delay;
    } else {
        MakeCurrent(track, entry);
    }
    return &entry;
}

TrackPlayback* AnimationTracks::Last(int track) const {
    TrackPlayback* entry = tracks_[track];
    while (entry != nullptr && entry->next_ != nullptr) {
        entry = entry->next_;
    }
    return entry;
}

double AnimationTracks::StartTime(const TrackPlayback& previous, float delay) {
    if (delay > 0.0f) {
        return delay;
    }
    const double duration = previous.animation_ != nullptr ? previous.animation_->Duration() : 0.0;
    double end = duration;
    if (previous.loop_ && duration > 0.0 && previous.current_) {
        end = (std::floor(previous.time_ / duration) + 1.0) * duration;
    }
    return std::max(0.0, end + delay);
}

void AnimationTracks::MakeCurrent(int track, TrackPlayback& entry) {
    tracks_[track] = &entry;
    entry.current_ = true;
    Notify(TrackNotice::Kind::START, entry);
}

void AnimationTracks::MarkHeld(TrackPlayback& fading, const TrackPlayback& successor) {
    fading.heldCount_ = 0;
    if (fading.animation_ == nullptr) {
        return;
    }
    for (const KeyframeAnimation::Channel& channel : fading.animation_->Channels()) {
        const bool held = successor.animation_ != nullptr &&
                          successor.animation_->HasChannel(channel.target, channel.index);
        fading.heldRoom_[fading.heldCount_++] = held ? 1 : 0;
    }
}

void AnimationTracks::HandOver(TrackPlayback& old, TrackPlayback& successor) {
    old.current_ = false;
    old.next_ = nullptr;
    Notify(TrackNotice::Kind::INTERRUPT, old);
    if (successor.mixDuration_ > 0.0f) {
        successor.from_ = &old;
        MarkHeld(old, successor);
    } else {
        Retire(old);
    }
    MakeCurrent(successor.track_, successor);
}

void AnimationTracks::DropQueue(int track) {
    TrackPlayback* current = tracks_[track];
    if (current == nullptr) {
        return;
    }
    TrackPlayback* queued = current->next_;
    current->next_ = nullptr;
    while (queued != nullptr) {
        TrackPlayback* following = queued->next_;
        queued->next_ = nullptr;
        Retire(*queued);
        queued = following;
    }
}

// Slots the entry keyed go back to their setup values; whatever still keys them sets them
// again in the next Apply. Without this an interrupted animation could leave, say, a muzzle
// flash shown for good.
void AnimationTracks::Retire(TrackPlayback& entry) {
    RetireFading(entry.from_);
    entry.from_ = nullptr;
    entry.current_ = false;
    Notify(TrackNotice::Kind::END, entry);
    if (entry.animation_ != nullptr) {
        for (const KeyframeAnimation::Channel& channel : entry.animation_->Channels()) {
            if (channel.target == KeyframeAnimation::Target::SLOT_ATTACHMENT) {
                pose_.ResetSlotAttachment(channel.index);
            } else if (channel.target == KeyframeAnimation::Target::SLOT_COLOR) {
                pose_.ResetSlotColor(channel.index);
            }
        }
    }
    retired_.push_back(&entry);
}

void AnimationTracks::RetireFading(TrackPlayback* from) {
    if (from != nullptr) {
        Retire(*from);
    }
}

void AnimationTracks::Notify(TrackNotice::Kind kind, TrackPlayback& entry,
                             const KeyframeAnimation::Cue* cue) {
    pending_.push_back({kind, &entry, cue});
}

// --- Advancing -----------------------------------------------------------------------------

void AnimationTracks::Advance(float delta) {
    if (inDelivery_) {
        Log::Warning("AnimationTracks::Advance called from a notice handler; ignored");
        return;
    }
    const double scaled = static_cast<double>(delta > 0.0f ? delta : 0.0f) * timeScale_;
    for (int t = 0; t < trackCount_; ++t) {
        AdvanceTrack(t, scaled);
    }
    Deliver();
}

// A step may carry a track through several queued entries: each plays up to the moment the
// next one is due, which then takes the rest of the step.
void AnimationTracks::AdvanceTrack(int track, double delta) {
    TrackPlayback* entry = tracks_[track];
    if (entry == nullptr) {
        return;
    }
    double remaining = delta;
    for (;;) {
        TrackPlayback* next = entry->next_;
        const double reach = entry->time_ + remaining * entry->timeScale_;
        if (next == nullptr || remaining <= 0.0 || reach < next->startAt_) {
            RunStretch(*entry, remaining, reach);
            break;
        }
        double used = 0.0;
        if (next->startAt_ > entry->time_) {
            used = std::min(remaining, (next->startAt_ - entry->time_) / entry->timeScale_);
        }
        RunStretch(*entry, used, std::max(entry->time_, next->startAt_));
        HandOver(*entry, *next);
        remaining -= used;
        entry = next;
    }
    FinishFadeOut(track);
}

void AnimationTracks::RunStretch(TrackPlayback& entry, double delta, double endTime) {
    Report(entry, entry.time_, endTime);
    entry.time_ = endTime;
    const float local = static_cast<float>(delta * entry.timeScale_);
    entry.mixTime_ = std::min(entry.mixDuration_, entry.mixTime_ + local);
    AdvanceFading(entry.from_, delta);
    if (entry.from_ != nullptr && entry.mixTime_ >= entry.mixDuration_) {
        Retire(*entry.from_);
        entry.from_ = nullptr;
    }
}

// Fading entries keep playing, silently, until their successor has fully blended in.
void AnimationTracks::AdvanceFading(TrackPlayback* from, double delta) {
    for (TrackPlayback* entry = from; entry != nullptr; entry = entry->from_) {
        const double local = delta * entry->timeScale_;
        entry->time_ += local;
        entry->mixTime_ =
            std::min(entry->mixDuration_, entry->mixTime_ + static_cast<float>(local));
        if (entry->from_ != nullptr && entry->mixTime_ >= entry->mixDuration_) {
            Retire(*entry->from_);
            entry->from_ = nullptr;
        }
    }
}

void AnimationTracks::FinishFadeOut(int track) {
    TrackPlayback* entry = tracks_[track];
    if (entry != nullptr && entry->IsFadeOut() && entry->from_ == nullptr &&
        entry->next_ == nullptr) {
        tracks_[track] = nullptr;
        Retire(*entry);
    }
}

// Reports what the entry passed on its way from `from` to `to` (track times). Its very first
// stretch includes time 0, so a cue at 0 fires when the entry starts playing; a stretch that
// does not move (time scale 0) reports nothing. Most steps pass no cue and end no run: those
// stop at the entry's quiet time, found after the stretch that last reported.
void AnimationTracks::Report(TrackPlayback& entry, double from, double to) {
    if (to <= from) {
        return;
    }
    const bool inclusive = !entry.advanced_;
    entry.advanced_ = true;
    if (entry.animation_ == nullptr || (!inclusive && to < entry.quietUntil_)) {
        return;
    }
    const double duration = entry.animation_->Duration();
    if (entry.loop_ && duration > 0.0) {
        ReportLooping(entry, from, to, inclusive);
    } else {
        ReportOnce(entry, from, to, inclusive);
    }
    entry.quietUntil_ = NextReportAfter(entry, to);
}

void AnimationTracks::ReportOnce(TrackPlayback& entry, double from, double to, bool inclusive) {
    const double duration = entry.animation_->Duration();
    const auto inWindow = [&](double t) { return (inclusive ? t >= from : t > from) && t <= to; };
    for (const KeyframeAnimation::Cue& cue : entry.animation_->Cues()) {
        // A zero-length loop completes once per advance, with its cues.
        if (entry.loop_ || inWindow(cue.time)) {
            Notify(TrackNotice::Kind::CUE, entry, &cue);
        }
    }
    if (entry.loop_ || inWindow(duration)) {
        ++entry.completedRuns_;
        Notify(TrackNotice::Kind::COMPLETE, entry);
    }
}

// The earliest time after `to` that the next stretch (starting at `to`) would report, computed
// as the reports compute it so that skipping up to it skips exactly the stretches that report
// nothing. The next stretch of a loop looks from the loop before the one `to` lies in: any
// occurrence of a later loop than the three from there lies after the third loop's end.
// -infinity (never quiet) for a zero-length loop, which reports every advance, and for cues
// before 0, which would break that ordering.
double AnimationTracks::NextReportAfter(const TrackPlayback& entry, double to) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    const KeyframeAnimation& animation = *entry.animation_;
    const double duration = animation.Duration();
    const auto& cues = animation.Cues();
    if ((entry.loop_ && duration <= 0.0) || (!cues.empty() && cues.front().time < 0.0f)) {
        return -kNever;
    }
    double next = kNever;
    const auto consider = [&](double t) {
        if (t > to && t < next) {
            next = t;
        }
    };
    if (!entry.loop_) {
        for (const KeyframeAnimation::Cue& cue : cues) {
            consider(cue.time);
        }
        consider(duration);
        return next;
    }
    const double firstLoop = std::max(0.0, std::floor(to / duration) - 1.0);
    for (double loop = firstLoop; loop <= firstLoop + 2.0; loop += 1.0) {
        const double start = loop * duration;
        for (const KeyframeAnimation::Cue& cue : cues) {
            consider(start + cue.time);
        }
        consider((loop + 1.0) * duration);
    }
    return next;
}

// Each occurrence (loop k, cue c) sits at k * duration + c.time whatever the frame steps, so
// every one lands in exactly one stretch, in time order, however many loops a step crosses.
void AnimationTracks::ReportLooping(TrackPlayback& entry, double from, double to, bool inclusive) {
    const double duration = entry.animation_->Duration();
    const auto inWindow = [&](double t) { return (inclusive ? t >= from : t > from) && t <= to; };
    const double lastLoop = std::floor(to / duration);
    for (double loop = std::max(0.0, std::floor(from / duration) - 1.0); loop <= lastLoop;
         loop += 1.0) {
        const double start = loop * duration;
        for (const KeyframeAnimation::Cue& cue : entry.animation_->Cues()) {
            if (inWindow(start + cue.time)) {
                Notify(TrackNotice::Kind::CUE, entry, &cue);
            }
        }
        if (inWindow((loop + 1.0) * duration)) {
            ++entry.completedRuns_;
            Notify(TrackNotice::Kind::COMPLETE, entry);
        }
    }
}

// Notices are handed out from a second buffer so handlers can call in freely; entries that
// ended stay allocated until their END has been delivered.
void AnimationTracks::Deliver() {
    // Every ended entry has its END waiting, so no notice means nothing to hand back either.
    if (pending_.empty()) {
        return;
    }
    inDelivery_ = true;
    subscribers_->BeginDelivery();
    delivering_.swap(pending_);
    releasing_.swap(retired_);
    for (const TrackNotice& notice : delivering_) {
        const bool reportsRun =
            notice.kind == TrackNotice::Kind::CUE || notice.kind == TrackNotice::Kind::COMPLETE;
        if (reportsRun && notice.entry->silenced_) {
            continue;
        }
        subscribers_->Send(notice);
    }
    delivering_.clear();
    free_.insert(free_.end(), releasing_.begin(), releasing_.end());
    releasing_.clear();
    inDelivery_ = false;
    subscribers_->EndDelivery();
}

// --- Applying ------------------------------------------------------------------------------

void AnimationTracks::Apply() {
    pose_.BeginAnimationPass();
    for (int t = 0; t < trackCount_; ++t) {
        if (TrackPlayback* entry = tracks_[t]) {
            ApplyEntry(*entry, nullptr);
        }
    }
}

// An entry shows alone when it is the only one playing and neither fades out nor blends;
// what it showed is judged before applying it, which changes none of that.
void AnimationTracks::ApplyDeferringBones(Shown* shown) {
    PendingBonePose& bones = pose_.DeferBones();
    const TrackPlayback* playing = nullptr;
    bool alone = true;
    float time = 0.0f;
    for (int t = 0; t < trackCount_; ++t) {
        if (TrackPlayback* entry = tracks_[t]) {
            alone = alone && playing == nullptr && !entry->IsFadeOut() && !entry->IsBlending();
            playing = entry;
            time = ApplyEntry(*entry, &bones);
        }
    }
    if (shown != nullptr) {
        const bool sole = alone && playing != nullptr;
        *shown = {sole ? playing->Animation() : nullptr, sole ? time : 0.0f,
                  sole && playing->Loops()};
    }
}

float AnimationTracks::ApplyEntry(TrackPlayback& entry, PendingBonePose* bones) {
    const float mix = entry.MixProgress();
    if (entry.from_ != nullptr) {
        ApplyFading(*entry.from_, mix, bones);
    }
    float time = 0.0f;
    if (entry.animation_ != nullptr) {
        time = entry.AnimationTime();
        ApplyLayer(*entry.animation_, time, {mix, mix, {}}, bones);
    }
    entry.applied_ = true;
    return time;
}

// A fading entry keeps full strength on what its successor also keys (the successor blends
// over it) and gives way on the rest, so bones only it moved ease back instead of snapping.
void AnimationTracks::ApplyFading(TrackPlayback& entry, float successorMix,
                                  PendingBonePose* bones) {
    const float mix = entry.MixProgress();
    if (entry.from_ != nullptr) {
        ApplyFading(*entry.from_, mix, bones);
    }
    if (entry.animation_ != nullptr) {
        ApplyLayer(*entry.animation_, entry.AnimationTime(),
                   {mix, mix * (1.0f - successorMix), entry.Held()}, bones);
    }
    entry.applied_ = true;
}

// Slots now; bones now as well, or noted for later when the pass defers them.
void AnimationTracks::ApplyLayer(const KeyframeAnimation& animation, float time,
                                 const KeyframeAnimation::Weights& weights,
                                 PendingBonePose* bones) {
    if (bones == nullptr) {
        animation.Apply(pose_, time, weights);
        return;
    }
    animation.ApplySlots(pose_, time, weights);
    bones->Add(animation, time, weights);
}

}  // namespace engine
