/*
 * Forwards 2D trigger contacts to the target the base class holds, but only contacts whose own
 * collider is the one stored in cld2D_. The physics calls the two contact methods, and a null
 * target drops the contact.
 */
#include "game/effects/Collider2DTriggerRedirectBehaviour.h"

#include "engine/data/FieldList.h"
#include "game/core/SceneObjectExtensions.h"

namespace game {

void Collider2DTriggerRedirectBehaviour::DescribeFields(
    engine::FieldList<Collider2DTriggerRedirectBehaviour>& f) {
    f.Inherit<ColliderTriggerRedirectBehaviour>();
}

// Replaces the base lookup that OnCreated runs, so the base's 3D reference stays null and its
// forwarding never matches.
void Collider2DTriggerRedirectBehaviour::TakeCollider() {
    cld2D_ = SceneObjectExtensions::GetCollider2DComponent(Owner());
}

void Collider2DTriggerRedirectBehaviour::TriggerContactBegan(engine::Collider& own,
                                                             engine::Collider& other) {
    if (BehaviourBase* target = targetRedirect.Get(); target != nullptr && &own == cld2D_.Get()) {
        target->TriggerEnter2DRedirected(&own, &other);
    }
}

void Collider2DTriggerRedirectBehaviour::TriggerContactEnded(engine::Collider& own,
                                                             engine::Collider& other) {
    if (BehaviourBase* target = targetRedirect.Get(); target != nullptr && &own == cld2D_.Get()) {
        target->TriggerExit2DRedirected(&own, &other);
    }
}

}  // namespace game
