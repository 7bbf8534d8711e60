/*
 * Builds orders through one private constructor, which takes a fresh serial; each Create overload
 * then fills in at most one kind of target.
 */
#include "game/actor/ActorOrder.h"

#include "game/actor/ActorBehaviour.h"

namespace game {

namespace {

// Orders are made on the main thread only; the counter just tells them apart.
uint64_t NextSerial() {
    static uint64_t next = 0;
    // Counting starts at 1, which keeps created orders apart from the serial 0 of a
    // default-constructed one.
    return ++next;
}

}  // namespace

ActorOrder::ActorOrder(std::string verb) : order(std::move(verb)), serial_(NextSerial()) {}

ActorOrder ActorOrder::Create(std::string order) {
    return ActorOrder(std::move(order));
}

ActorOrder ActorOrder::Create(std::string order, ActorBehaviour* targetActor) {
    ActorOrder made(std::move(order));
    made.orderTarget = targetActor;
    return made;
}

ActorOrder ActorOrder::Create(std::string order, const engine::Vec3& targetLocation) {
    ActorOrder made(std::move(order));
    made.orderLocation = targetLocation;
    return made;
}

bool ActorOrder::Is(std::string_view strOrder, const ActorBehaviour* targ) const {
    if (order != strOrder) {
        return false;
    }
    // A destroyed target reads as null, so such an order matches only a null targ.
    return targ == nullptr || orderTarget.Get() == targ;
}

}  // namespace game
