/*
 * Fills a record either by moving a name and values into a new one or by copying them over an
 * existing one's contents.
 */
#include "game/core/GlobalEventData.h"

namespace game {

GlobalEventData GlobalEventData::Create(std::string eventName, std::vector<EventValue> data) {
    GlobalEventData record;
    record.eventName_ = std::move(eventName);
    record.data_ = std::move(data);
    return record;
}

const EventValue& GlobalEventData::At(size_t index) const {
    // Static so that an out-of-range index can still return a valid reference.
    static const EventValue empty;
    return index < data_.size() ? data_[index] : empty;
}

void GlobalEventData::Reset(std::string_view eventName, std::span<const EventValue> data) {
    eventName_.assign(eventName);
    data_.assign(data.begin(), data.end());
}

}  // namespace game
