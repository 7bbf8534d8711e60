#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/TriggerContactListener.h"
#include "engine/object/Ref.h"
#include "game/effects/ColliderTriggerRedirectBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The 2D form of the trigger forwarder: the contacts of the first 2D collider on its object
// (box, circle, capsule, then polygon), reported by the 2D physics, go to the target as
// TriggerEnter2DRedirected and TriggerExit2DRedirected. It takes no 3D collider.
class Collider2DTriggerRedirectBehaviour : public ColliderTriggerRedirectBehaviour,
                                           public engine::TriggerContactListener {
public:
    static void DescribeFields(engine::FieldList<Collider2DTriggerRedirectBehaviour>& f);

    engine::Collider* Collider2D() const { return cld2D_.Get(); }

    void TriggerContactBegan(engine::Collider& own, engine::Collider& other) override;
    void TriggerContactEnded(engine::Collider& own, engine::Collider& other) override;

protected:
    void TakeCollider() override;

private:
    engine::Ref<engine::Collider> cld2D_;
};

}  // namespace game
