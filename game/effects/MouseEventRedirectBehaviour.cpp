#include "game/effects/MouseEventRedirectBehaviour.h"

namespace game {

void MouseEventRedirectBehaviour::OnWorldClick(const engine::PointerEvent&) {
    if (BehaviourBase* target = targetRedirect.Get()) {
        target->OnMouseClick();
    }
}

}  // namespace game
