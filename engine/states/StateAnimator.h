#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/EnumMember.h"
#include "engine/scene/Behaviour.h"
#include "engine/states/StateClip.h"

namespace engine {

template <class T>
class FieldList;

// One state of a state animator: a name, a playback speed and the clip it plays.
struct AnimatorState {
    std::string name;
    float speed = 1.0f;
    StateClip clip;
};

// In data a state is {"name", "speed", "clip"}.
void DescribeRecord(RecordFields<AnimatorState>& f);

// Which clock drives an animator: game time (stops while the game is paused) or real time.
enum class AnimatorTime { SCALED, UNSCALED };
constexpr std::array<EnumMember<AnimatorTime>, 2> EnumMembers(AnimatorTime) {
    return {{{"SCALED", AnimatorTime::SCALED}, {"UNSCALED", AnimatorTime::UNSCALED}}};
}

// Plays one of its named states at a time; Play switches state and starts it over. Each frame
// the play head moves by the frame delta times the animator's speed times the state's speed;
// every event it passes is reported to the listeners in time order, also when one long step
// crosses several loops of the clip. An event at the clip's start is reported when the state
// starts (and at every loop); one at the end when the end is reached. A listener that plays a
// state or adds one ends the walk: the rest of that step is not played.
class StateAnimator : public Behaviour {
public:
    using Listener = std::function<void(std::string_view eventName)>;

    // Data fields: "states" (a list of states with unique names), "speed" (0 or more),
    // "timeMode". States from data are taken as AddState takes them once the animator comes to
    // life.
    static void DescribeFields(FieldList<StateAnimator>& f);

    // Adds a state, or replaces the one of the same name (restarting it if it is playing).
    // Event times are clamped into the clip and sorted. A clip of negative length, or a looping
    // clip without length, is refused with an engine-log error.
    bool AddState(AnimatorState state);
    bool HasState(std::string_view name) const { return FindState(name) >= 0; }

    // Starts a state at a point given as a share of its clip (0 = start). An unknown name is
    // logged and changes nothing.
    bool Play(std::string_view name, float normalizedTime = 0.0f);

    // The current state's name, or empty before the first Play.
    const std::string& CurrentState() const;
    // The share of the clip played: 0..1 for a one-shot clip, counting on past 1 with each
    // loop of a looping one.
    float NormalizedTime() const;
    // Seconds into the current pass of the clip.
    float StateTime() const { return static_cast<float>(time_); }
    // A one-shot clip reached its end.
    bool IsFinished() const { return finished_; }

    float Speed() const { return speed_; }
    // Negative speeds are taken as 0: states do not play backwards.
    void SetSpeed(float speed);
    AnimatorTime TimeMode() const { return timeMode_; }
    void SetTimeMode(AnimatorTime mode) { timeMode_ = mode; }

    uint64_t AddListener(Listener listener);
    void RemoveListener(uint64_t id);

    // Moves the play head by `seconds` of the animator's clock; Tick calls it with the frame
    // delta.
    void Advance(float seconds);

protected:
    void OnCreated() override;
    void Tick() override;

private:
    // Why a state cannot be added, or an empty string.
    static std::string StateProblem(const AnimatorState& state);
    // Speeds below 0 become 0; events are clamped into the clip and sorted by time.
    static void Normalize(AnimatorState& state);
    static std::string StatesProblem(const StateAnimator& animator);
    int FindState(std::string_view name) const;
    // Reports the events in (from, to], or [from, to] when the pass just began. False when a
    // listener played or added a state.
    bool Report(const StateClip& clip, double from, double to);
    void Notify(const std::string& eventName);
    void AdvanceLooping(const StateClip& clip, double step);

    std::vector<AnimatorState> states_;
    std::vector<std::pair<uint64_t, Listener>> listeners_;
    int current_ = -1;
    double time_ = 0.0;     // seconds into the current pass
    uint32_t loops_ = 0;    // completed passes of a looping clip
    uint64_t version_ = 0;  // counts plays and state changes, so a walk can tell it was overtaken
    uint64_t nextListener_ = 1;
    float speed_ = 1.0f;
    AnimatorTime timeMode_ = AnimatorTime::SCALED;
    bool passBegan_ = false;  // the head sits at the start of a pass: its start events are due
    bool finished_ = false;
};

}  // namespace engine
