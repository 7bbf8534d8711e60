/*
 * Plays named clips on a timeline and calls listeners for the events the play head passes. Tick
 * picks a clock and hands its delta to Advance, which scales it, has Report send the events
 * crossed through Notify, and only then moves the head. Play and AddState raise version_, which
 * Report compares after each event, so a change made inside a listener stops the step before it
 * writes stale time over the new state. Advance does nothing until Play has chosen a state.
 */
#include "engine/states/StateAnimator.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// CurrentState returns a reference, so the "no state" answer needs an object that outlives the
// call.
const std::string kNoState;

}  // namespace

void DescribeRecord(RecordFields<AnimatorState>& f) {
    f.Add("name", &AnimatorState::name)
        .Add("speed", &AnimatorState::speed)
        .Add("clip", &AnimatorState::clip);
}

void StateAnimator::DescribeFields(FieldList<StateAnimator>& f) {
    f.Add("states", &StateAnimator::states_)
        .Add("speed", &StateAnimator::speed_)
        .Add("timeMode", &StateAnimator::timeMode_)
        .Check(&StateAnimator::StatesProblem);
}

std::string StateAnimator::StatesProblem(const StateAnimator& animator) {
    if (animator.speed_ < 0.0f) {
        return "speed must not be negative";
    }
    const std::vector<AnimatorState>& states = animator.states_;
    for (size_t i = 0; i < states.size(); ++i) {
        if (std::string problem = StateProblem(states[i]); !problem.empty()) {
            return problem;
        }
        if (states[i].speed < 0.0f) {
            return fmt::format("state \"{0}\" has a negative speed", states[i].name);
        }
        // FindState returns the first match, so a repeated name gives an earlier index: with "run"
        // at 0 and 2, the check at i = 2 gets 0 and reports the duplicate.
        if (animator.FindState(states[i].name) != static_cast<int>(i)) {
            return fmt::format("state \"{0}\" is listed twice", states[i].name);
        }
    }
    return "";
}

std::string StateAnimator::StateProblem(const AnimatorState& state) {
    const StateClip& clip = state.clip;
    // A one-shot clip of length 0 is accepted and finishes on its first step. A looping one is
    // refused because AdvanceLooping subtracts the duration per pass and would never get below it.
    if (clip.duration < 0.0f || (clip.loop && clip.duration <= 0.0f)) {
        return fmt::format("state \"{0}\" has a clip of length {1}{2}", state.name, clip.duration,
                           clip.loop ? " and loops" : "");
    }
    return "";
}

// Needs a state that passed StateProblem, since std::clamp requires a duration of at least 0. With
// a duration of 2, an event at 3 moves to 2 and is reported at the end.
void StateAnimator::Normalize(AnimatorState& state) {
    state.speed = std::max(state.speed, 0.0f);
    for (StateEvent& e : state.clip.events) {
        e.time = std::clamp(e.time, 0.0f, state.clip.duration);
    }
    // Report walks the list in order and relies on this sorting; the stable sort keeps events with
    // equal times in their listed order.
    std::stable_sort(state.clip.events.begin(), state.clip.events.end(),
                     [](const StateEvent& a, const StateEvent& b) { return a.time < b.time; });
}

// States from data were checked when they loaded; they only need the shape AddState gives.
void StateAnimator::OnCreated() {
    for (AnimatorState& state : states_) {
        Normalize(state);
    }
}

bool StateAnimator::AddState(AnimatorState state) {
    if (std::string problem = StateProblem(state); !problem.empty()) {
        Log::Error("StateAnimator: " + problem, OwnerPath());
        return false;
    }
    Normalize(state);
    // Counts for appended states too: push_back may move the vector whose clip Report is walking,
    // so the walk has to end.
    ++version_;
    const int existing = FindState(state.name);
    if (existing < 0) {
        states_.push_back(std::move(state));
        return true;
    }
    // Copied before the move below takes the name out of `state`.
    const std::string name = state.name;
    states_[static_cast<size_t>(existing)] = std::move(state);
    // The old time and loop count belong to the replaced clip, so the state starts over. The index
    // stays the same, as states are replaced in place.
    if (existing == current_) {
        Play(name);
    }
    return true;
}

int StateAnimator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool StateAnimator::Play(std::string_view name, float normalizedTime) {
    const int index = FindState(name);
    if (index < 0) {
        Log::Warning(fmt::format("StateAnimator: no state \"{0}\"", name), OwnerPath());
        return false;
    }
    const StateClip& clip = states_[static_cast<size_t>(index)].clip;
    current_ = index;
    // The share is clamped first: 0.5 of a 2 second clip puts the head at 1.0, and 3 puts it at
    // the end.
    time_ = std::clamp<double>(normalizedTime, 0.0, 1.0) * clip.duration;
    loops_ = 0;
    // Set for a start in mid-clip as well, so an event exactly at the starting point is still
    // reported.
    passBegan_ = true;
    finished_ = false;
    ++version_;
    return true;
}

const std::string& StateAnimator::CurrentState() const {
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNoState;
}

float StateAnimator::NormalizedTime() const {
    if (current_ < 0) {
        return 0.0f;
    }
    const StateClip& clip = states_[static_cast<size_t>(current_)].clip;
    // Avoids dividing by a zero length; such a clip jumps from 0 to 1 when it finishes.
    if (clip.duration <= 0.0f) {
        return finished_ ? 1.0f : 0.0f;
    }
    // After two full loops and 0.5 seconds of a 2 second clip this gives 2 + 0.25 = 2.25.
    return static_cast<float>(loops_ + time_ / clip.duration);
}

void StateAnimator::SetSpeed(float speed) {
    speed_ = std::max(speed, 0.0f);
}

uint64_t StateAnimator::AddListener(Listener listener) {
    // Drops entries emptied by RemoveListener. Ids come from a counter rather than list positions,
    // so the remaining ones stay valid.
    std::erase_if(listeners_, [](const auto& entry) { return !entry.second; });
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

// Listeners may be removed while events are being reported: the entry is emptied now and
// dropped when the next listener is added.
void StateAnimator::RemoveListener(uint64_t id) {
    for (auto& [entryId, listener] : listeners_) {
        if (entryId == id) {
            listener = nullptr;
        }
    }
}

void StateAnimator::Tick() {
    const Clock& clock = OwnerWorld()->Time();
    Advance(timeMode_ == AnimatorTime::UNSCALED ? clock.UnscaledDelta() : clock.Delta());
}

void StateAnimator::Advance(float seconds) {
    if (current_ < 0 || finished_) {
        return;
    }
    const AnimatorState& state = states_[static_cast<size_t>(current_)];
    const double step = static_cast<double>(seconds) * speed_ * state.speed;
    // With a zero delta or speed nothing is reported and passBegan_ stays set, so start events
    // wait for the first real step.
    if (step <= 0.0) {
        return;
    }
    if (state.clip.loop) {
        AdvanceLooping(state.clip, step);
        return;
    }
    const double to = std::min(time_ + step, double{state.clip.duration});
    // On false the listener has changed the state, so the time and flags are left as they are.
    if (!Report(state.clip, time_, to)) {
        return;
    }
    time_ = to;
    passBegan_ = false;
    // std::min returns the duration itself once the step reaches it, so this comparison is exact.
    finished_ = to >= state.clip.duration;
}

// One pass per loop of the clip; a step of many clip lengths reports every pass's events.
void StateAnimator::AdvanceLooping(const StateClip& clip, double step) {
    const double duration = clip.duration;
    double to = time_ + step;
    while (true) {
        if (!Report(clip, time_, std::min(to, duration))) {
            return;
        }
        // Landing exactly on the end wraps at once, so the end events and the next pass's start
        // events are reported in the same step.
        if (to < duration) {
            time_ = to;
            passBegan_ = false;
            return;
        }
        to -= duration;
        time_ = 0.0;
        passBegan_ = true;
        ++loops_;
    }
}

bool StateAnimator::Report(const StateClip& clip, double from, double to) {
    const uint64_t version = version_;
    for (const StateEvent& e : clip.events) {
        const double t = e.time;
        // The open lower bound keeps an event on which the last step ended from being reported
        // twice; the closed one lets an event at 0 fire when a pass begins.
        const bool passed = passBegan_ ? (t >= from && t <= to) : (t > from && t <= to);
        if (!passed) {
            continue;
        }
        Notify(e.name);
        if (version_ != version) {
            return false;
        }
    }
    return true;
}

// By index up to the current end, with a copy of each listener, so listeners added or removed
// by a listener leave the walk intact.
void StateAnimator::Notify(const std::string& eventName) {
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].second) {
            Listener listener = listeners_[i].second;
            listener(eventName);
        }
    }
}

}  // namespace engine
