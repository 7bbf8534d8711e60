/*
 * Works through an actor's list of orders. Issuing or queueing fills listOrders, ApplyOrder turns
 * one entry into currentOrder and a destination, and Tick calls the update hook for its verb. The
 * order in progress stays in listOrders until FinishOrder removes it, so a filled list without a
 * current order means that the front one has yet to start. Nothing here calls FinishOrder: an
 * order lasts until a subclass finishes it or a newly issued one replaces it.
 */
#include "game/actor/ActorAIBehaviour.h"

#include <algorithm>
#include <limits>

#include "engine/data/FieldList.h"
#include "game/actor/ActorBehaviour.h"

namespace game {

namespace {

// Orders a subclass may hold at once without the list growing in a running battle.
constexpr size_t RESERVED_ORDERS = 4;

}  // namespace

void ActorAIBehaviour::DescribeFields(engine::FieldList<ActorAIBehaviour>& f) {
    f.Add("endReachedDistance", &ActorAIBehaviour::endReachedDistance);
}

ActorAIBehaviour::ActorAIBehaviour() {
    listOrders.reserve(RESERVED_ORDERS);
}

ActorBehaviour* ActorAIBehaviour::Actor() const {
    return actor.Get();
}

void ActorAIBehaviour::Construct() {
    actor = Owner()->FindComponent<ActorBehaviour>();
    if (!actor) {
        SetEnabled(false);
    }
}

void ActorAIBehaviour::ApplyOrder(const ActorOrder& ord) {
    currentOrder = ord;
    // A location wins when an order carries both a location and a target.
    if (ord.orderLocation) {
        destination = *ord.orderLocation;
    } else if (const ActorBehaviour* target = ord.Target()) {
        destination = target->Owner()->WorldPosition();
    }
    ReceiveOrder();
}

void ActorAIBehaviour::ReceiveOrder() {}

void ActorAIBehaviour::FinishOrder() {
    if (!currentOrder) {
        return;
    }
    const ActorOrder finished = *currentOrder;
    auto it = std::find_if(listOrders.begin(), listOrders.end(),
                           [&](const ActorOrder& o) { return o.SameOrderAs(finished); });
    // The order may be gone from the list already, since ClearOrders empties it but keeps
    // currentOrder; then only the current state is reset.
    if (it != listOrders.end()) {
        listOrders.erase(it);
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    destination = engine::Vec3(inf, inf, inf);
    currentOrder.reset();
    // With A current and B queued behind it, A was erased above and B starts within this same
    // call, not on the next tick.
    if (!listOrders.empty()) {
        // A copy: the subclass's reaction may change the list.
        const ActorOrder next = listOrders.front();
        ApplyOrder(next);
    }
}

void ActorAIBehaviour::ClearOrders() {
    listOrders.clear();
}

// The order is taken by value, so ApplyOrder works on a copy that stays valid even if ReceiveOrder
// changes listOrders.
void ActorAIBehaviour::Replace(ActorOrder ord) {
    listOrders.clear();
    listOrders.push_back(ord);
    ApplyOrder(ord);
}

void ActorAIBehaviour::IssueOrder(std::string strOrder) {
    Replace(ActorOrder::Create(std::move(strOrder)));
}
void ActorAIBehaviour::IssueOrder(std::string strOrder, ActorBehaviour* orderTarget) {
    Replace(ActorOrder::Create(std::move(strOrder), orderTarget));
}
void ActorAIBehaviour::IssueOrder(std::string strOrder, const engine::Vec3& orderLocation) {
    Replace(ActorOrder::Create(std::move(strOrder), orderLocation));
}

void ActorAIBehaviour::QueueOrder(std::string strOrder) {
    listOrders.push_back(ActorOrder::Create(std::move(strOrder)));
}
void ActorAIBehaviour::QueueOrder(std::string strOrder, ActorBehaviour* orderTarget) {
    listOrders.push_back(ActorOrder::Create(std::move(strOrder), orderTarget));
}
void ActorAIBehaviour::QueueOrder(std::string strOrder, const engine::Vec3& orderLocation) {
    listOrders.push_back(ActorOrder::Create(std::move(strOrder), orderLocation));
}

void ActorAIBehaviour::Tick() {
    const ActorBehaviour* self = actor.Get();
    if (self == nullptr || !self->Ready() || !self->IsAlive()) {
        return;
    }
    // A current order that outlived ClearOrders gets no verb update here, and UpdateGeneric is
    // skipped too.
    if (listOrders.empty()) {
        UpdateDefault();
        return;
    }
    if (!currentOrder) {
        const ActorOrder first = listOrders.front();
        ApplyOrder(first);
    } else if (const ActorBehaviour* target = currentOrder->Target()) {
        // The order follows a moving target.
        destination = target->Owner()->WorldPosition();
    }
    // Tested again because ReceiveOrder may already have finished the order applied just above.
    if (currentOrder) {
        // A copy of the verb: an update may finish or replace the order.
        const std::string verb = currentOrder->order;
        DispatchVerb(verb);
    }
    UpdateGeneric();
}

// An unknown verb, or "attack" while CanAttack is false, runs no hook and leaves the order
// current, so it is tried again on the next tick.
void ActorAIBehaviour::DispatchVerb(const std::string& verb) {
    if (verb == "idle") {
        UpdateIdle();
    } else if (verb == "patrol") {
        UpdatePatrol();
    } else if (verb == "move") {
        UpdateMove();
    } else if (verb == "attack" && actor->CanAttack()) {
        UpdateAttack();
    }
}

void ActorAIBehaviour::UpdateDefault() {}
void ActorAIBehaviour::UpdateIdle() {}
void ActorAIBehaviour::UpdatePatrol() {}
void ActorAIBehaviour::UpdateMove() {}
void ActorAIBehaviour::UpdateAttack() {}
void ActorAIBehaviour::UpdateGeneric() {}

}  // namespace game
