#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/object/Ref.h"
#include "game/core/BehaviourBase.h"
#include "game/effects/ContactListener3D.h"
#include "game/effects/ContactSource3D.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// Passes the 3D trigger contacts of the collider on its object to a behaviour elsewhere
// (usually the one owning this child), as TriggerEnterRedirected and TriggerExitRedirected.
// Without a target it does nothing.
class ColliderTriggerRedirectBehaviour : public engine::Behaviour, public ContactListener3D {
public:
    static void DescribeFields(engine::FieldList<ColliderTriggerRedirectBehaviour>& f);

    // Set by the scene or by code.
    engine::Ref<BehaviourBase> targetRedirect;

    BehaviourBase* TargetRedirect() const { return targetRedirect.Get(); }
    void SetTargetRedirect(BehaviourBase* target) { targetRedirect = target; }
    ContactSource3D* Collider3D() const { return cld_.Get(); }

    void ContactBegan3D(ContactSource3D& own, engine::Component& other) override;
    void ContactEnded3D(ContactSource3D& own, engine::Component& other) override;

protected:
    void OnCreated() override;
    // Takes the collider whose contacts are forwarded; subclasses take another kind.
    virtual void TakeCollider();

private:
    engine::Ref<ContactSource3D> cld_;
};

}  // namespace game
