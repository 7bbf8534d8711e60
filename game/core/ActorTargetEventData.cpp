/*
 * Builds the record of one actor acting on another; the constructor fixes its name as
 * "ActorTarget", so callers choose only the two actors and the optional data.
 */
#include "game/core/ActorTargetEventData.h"

namespace game {

ActorTargetEventData::ActorTargetEventData(Key key, ActorRef source, ActorRef target,
                                           EventValue data)
    : ActorEventData(key, std::move(source), "ActorTarget", std::move(data)),
      target_(std::move(target)) {}

std::shared_ptr<ActorTargetEventData> ActorTargetEventData::Create(ActorRef source, ActorRef target,
                                                                   EventValue data) {
    return Make<ActorTargetEventData>(std::move(source), std::move(target), std::move(data));
}

}  // namespace game
