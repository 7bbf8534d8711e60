/*
 * Binds data field names to the members of clips and their events; both overloads only register
 * fields and check no values.
 */
#include "engine/states/StateClip.h"

#include "engine/data/RecordFields.h"

namespace engine {

void DescribeRecord(RecordFields<StateEvent>& f) {
    f.Add("time", &StateEvent::time).Add("name", &StateEvent::name);
}

void DescribeRecord(RecordFields<StateClip>& f) {
    f.Add("duration", &StateClip::duration)
        .Add("loop", &StateClip::loop)
        .Add("events", &StateClip::events);
}

}  // namespace engine
