#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "game/actor/ActorOrder.h"
#include "game/core/BehaviourBase.h"
#include "game/core/StampedRef.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorBehaviour;

// The thinking part of an actor that acts on its own, on the same scene object as the actor.
// It keeps a list of orders, works on the first, and every frame runs the update of the
// current order's verb. This base does the bookkeeping: issuing and queueing, the destination
// and the per-frame dispatch. Subclasses decide what each verb does, when orders are given and
// when they finish.
class ActorAIBehaviour : public BehaviourBase {
public:
    ActorAIBehaviour();

    // Data fields: "endReachedDistance".
    static void DescribeFields(engine::FieldList<ActorAIBehaviour>& f);

    ActorBehaviour* Actor() const;
    // The order applied last, or null.
    const ActorOrder* CurrentOrder() const { return currentOrder ? &*currentOrder : nullptr; }
    const std::vector<ActorOrder>& Orders() const { return listOrders; }
    const engine::Vec3& Destination() const { return destination; }

    // Makes the order current, aims the destination at its point or target actor (or leaves
    // it), then lets the subclass react.
    virtual void ApplyOrder(const ActorOrder& ord);
    // A newly applied order arrived; nothing here.
    virtual void ReceiveOrder();
    // Drops the current order from the list, clears the destination (to +infinity) and
    // applies the next order, if any.
    virtual void FinishOrder();

    // Empties the list; the current order and the destination stay.
    void ClearOrders();
    // Replaces every order with a new one and applies it at once.
    void IssueOrder(std::string strOrder);
    void IssueOrder(std::string strOrder, ActorBehaviour* orderTarget);
    void IssueOrder(std::string strOrder, const engine::Vec3& orderLocation);
    // Appends a new order; it is applied once it is first and no order is current.
    void QueueOrder(std::string strOrder);
    void QueueOrder(std::string strOrder, ActorBehaviour* orderTarget);
    void QueueOrder(std::string strOrder, const engine::Vec3& orderLocation);

protected:
    // Binds the actor on the same object; without one the AI disables itself.
    void Construct() override;
    // While the actor is ready and alive: the default update when there are no orders, else
    // the current verb's update (attack only while the actor can attack), then the generic
    // one.
    void Tick() override;

    // The per-verb updates; all empty here.
    virtual void UpdateDefault();
    virtual void UpdateIdle();
    virtual void UpdatePatrol();
    virtual void UpdateMove();
    virtual void UpdateAttack();
    virtual void UpdateGeneric();

    StampedRef<ActorBehaviour> actor;
    std::vector<ActorOrder> listOrders;
    std::optional<ActorOrder> currentOrder;
    // Working list of the subclasses' target scans.
    std::vector<ActorBehaviour*> listHits;
    // Countdown of the subclasses' timed transitions.
    float timeTransition = 0.0f;
    // Countdown until the subclasses next look for targets.
    float timeAIUpdate = 0.0f;
    engine::Vec3 destination;
    // Distance at which the subclasses treat the destination as reached.
    float endReachedDistance = 0.2f;

private:
    void Replace(ActorOrder ord);
    void DispatchVerb(const std::string& verb);
};

}  // namespace game
