#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/EventValue.h"

namespace game {

// One scene-wide notification: the name it was dispatched under and its payload, an array of
// untyped values whose layout depends on the event.
class GlobalEventData {
public:
    static GlobalEventData Create(std::string eventName, std::vector<EventValue> data);

    const std::string& EventName() const { return eventName_; }
    const std::vector<EventValue>& Data() const { return data_; }
    // The value at index, or an empty value past the end of the payload.
    const EventValue& At(size_t index) const;

    // Refills this record in place, keeping its buffers, for the dispatcher's reuse.
    void Reset(std::string_view eventName, std::span<const EventValue> data);

private:
    std::string eventName_;
    std::vector<EventValue> data_;
};

}  // namespace game
