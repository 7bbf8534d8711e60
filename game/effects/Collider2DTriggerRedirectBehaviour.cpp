#include "game/effects/Collider2DTriggerRedirectBehaviour.h"

#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCapsule.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/ColliderPolygon.h"
#include "engine/scene/SceneObject.h"

namespace game {

void Collider2DTriggerRedirectBehaviour::TakeCollider() {
    const engine::SceneObject& owner = *Owner();
    engine::Collider* found = owner.FindComponent<engine::ColliderBox>();
    if (found == nullptr) {
        found = owner.FindComponent<engine::ColliderCircle>();
    }
    if (found == nullptr) {
        found = owner.FindComponent<engine::ColliderCapsule>();
    }
    if (found == nullptr) {
        found = owner.FindComponent<engine::ColliderPolygon>();
    }
    cld2D_ = found;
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
