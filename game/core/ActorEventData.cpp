/*
 * Makes the base event record: both Create overloads end in Make, which supplies the Key that
 * outside code cannot name.
 */
#include "game/core/ActorEventData.h"

namespace game {

ActorEventData::ActorEventData(Key, ActorRef source, std::string eventName, EventValue data)
    : source_(std::move(source)), eventName_(std::move(eventName)), data_(std::move(data)) {}

ActorEventData::~ActorEventData() = default;

std::shared_ptr<ActorEventData> ActorEventData::Create(ActorRef source, std::string eventName) {
    // Forwards an empty value, so Data() can be read on records made without data.
    return Create(std::move(source), std::move(eventName), EventValue());
}

std::shared_ptr<ActorEventData> ActorEventData::Create(ActorRef source, std::string eventName,
                                                       EventValue data) {
    return Make<ActorEventData>(std::move(source), std::move(eventName), std::move(data));
}

}  // namespace game
