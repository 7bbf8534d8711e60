#pragma once

#include <string>
#include <vector>

namespace engine {

template <class S>
class RecordFields;

// A named moment of a clip, reported to the animator's listeners when the play head passes it.
struct StateEvent {
    float time = 0.0f;  // seconds from the clip's start
    std::string name;
};

// The timeline one animator state plays: how long it lasts, whether it starts over at its
// end, and its events.
struct StateClip {
    float duration = 1.0f;
    bool loop = false;
    std::vector<StateEvent> events;
};

// In data an event is {"time", "name"}, a clip {"duration", "loop", "events"}.
void DescribeRecord(RecordFields<StateEvent>& f);
void DescribeRecord(RecordFields<StateClip>& f);

}  // namespace engine
