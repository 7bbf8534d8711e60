#pragma once

#include "engine/input/WorldClickHandler.h"
#include "engine/scene/Behaviour.h"
#include "engine/object/Ref.h"
#include "game/core/BehaviourBase.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// Passes clicks on its object's collider (a press and a release over it) to a behaviour
// elsewhere as OnMouseClick: the wall's repair button reaches the wall this way. Without a
// target it does nothing.
class MouseEventRedirectBehaviour : public engine::Behaviour, public engine::WorldClickHandler {
public:
    static void DescribeFields(engine::FieldList<MouseEventRedirectBehaviour>& f);

    // Set by the scene.
    engine::Ref<BehaviourBase> targetRedirect;

    void OnWorldClick(const engine::PointerEvent& event) override;
};

}  // namespace game
