/*
 * Looks up the object's 3D contact source once on creation, then relays each begin or end reported
 * by that source to the target. The target is read anew for every contact, so it may be set or
 * changed at any time.
 */
#include "game/effects/ColliderTriggerRedirectBehaviour.h"

#include "engine/data/FieldList.h"
#include "engine/scene/SceneObject.h"

namespace game {

void ColliderTriggerRedirectBehaviour::DescribeFields(
    engine::FieldList<ColliderTriggerRedirectBehaviour>& f) {
    f.Add("targetRedirect", &ColliderTriggerRedirectBehaviour::targetRedirect);
}

void ColliderTriggerRedirectBehaviour::OnCreated() {
    // Virtual, so a subclass decides here which collider is taken.
    TakeCollider();
}

void ColliderTriggerRedirectBehaviour::TakeCollider() {
    cld_ = Owner()->FindComponent<ContactSource3D>();
}

void ColliderTriggerRedirectBehaviour::ContactBegan3D(ContactSource3D& own,
                                                      engine::Component& other) {
    // Comparing addresses also rejects everything while cld_ is null.
    if (BehaviourBase* target = targetRedirect.Get(); target != nullptr && &own == cld_.Get()) {
        target->TriggerEnterRedirected(&own, &other);
    }
}

void ColliderTriggerRedirectBehaviour::ContactEnded3D(ContactSource3D& own,
                                                      engine::Component& other) {
    if (BehaviourBase* target = targetRedirect.Get(); target != nullptr && &own == cld_.Get()) {
        target->TriggerExitRedirected(&own, &other);
    }
}

}  // namespace game
