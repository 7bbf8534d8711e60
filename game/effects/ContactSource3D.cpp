/*
 * Fans a reported 3D contact out to the listeners among the owner's components, synchronously and
 * in component order. Both report methods differ only in the callback they hand to Notify, which
 * does the filtering.
 */
#include "game/effects/ContactSource3D.h"

#include "engine/data/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/ContactListener3D.h"

namespace game {

void ContactSource3D::DescribeFields(engine::FieldList<ContactSource3D>&) {}

template <class Call>
void ContactSource3D::Notify(Call call) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    // By index: a listener may add components to the object it is called from.
    engine::SceneObject& owner = *Owner();
    // The count is read again on each pass, so a listener appended during the loop is told too.
    for (size_t i = 0; i < owner.ComponentCount(); ++i) {
        engine::Component* component = owner.ComponentAt(i);
        auto* listener = dynamic_cast<ContactListener3D*>(component);
        // The listener interface has no active state, so the component is asked.
        if (listener != nullptr && component->IsActiveAndEnabled()) {
            call(*listener);
        }
    }
}

void ContactSource3D::ReportContactBegan(engine::Component& other) {
    Notify([&](ContactListener3D& listener) { listener.ContactBegan3D(*this, other); });
}

void ContactSource3D::ReportContactEnded(engine::Component& other) {
    Notify([&](ContactListener3D& listener) { listener.ContactEnded3D(*this, other); });
}

}  // namespace game
