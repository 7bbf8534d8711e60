#pragma once

#include <memory>

#include "game/core/ActorEventData.h"

namespace game {

// One actor acting on another, for instance the killer and its victim.
class ActorTargetEventData : public ActorEventData {
public:
    ActorTargetEventData(Key, ActorRef source, ActorRef target, EventValue data);

    static std::shared_ptr<ActorTargetEventData> Create(ActorRef source, ActorRef target,
                                                        EventValue data = {});

    template <class A = ActorBehaviour>
    requires std::is_same_v<A, ActorBehaviour> A* Target() const { return RefAs<A>(target_); }
    const ActorRef& TargetRef() const { return target_; }

private:
    ActorRef target_;
};

}  // namespace game
