/*
 * Forwards a world click through a reference read anew on each click; the target gets OnMouseClick
 * without the pointer event's details.
 */
#include "game/effects/MouseEventRedirectBehaviour.h"

#include "engine/data/FieldList.h"

namespace game {

void MouseEventRedirectBehaviour::DescribeFields(
    engine::FieldList<MouseEventRedirectBehaviour>& f) {
    f.Add("targetRedirect", &MouseEventRedirectBehaviour::targetRedirect);
}

void MouseEventRedirectBehaviour::OnWorldClick(const engine::PointerEvent&) {
    if (BehaviourBase* target = targetRedirect.Get()) {
        target->OnMouseClick();
    }
}

}  // namespace game
