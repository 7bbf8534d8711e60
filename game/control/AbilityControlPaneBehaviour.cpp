/*
 * Finds the ability buttons among the owner's children, gives them the shared targeting overlay
 * and later hands them the abilities. A button's place among the children is its slot, and the
 * ability at the same index goes to it. Construct has to run first: Attach reaches the buttons
 * through skills alone, so before that it finds none and does nothing.
 */
#include "game/control/AbilityControlPaneBehaviour.h"

#include <algorithm>
#include <string>

#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "game/control/AbilityItemBehaviour.h"

namespace game {

void AbilityControlPaneBehaviour::DescribeFields(
    engine::FieldList<AbilityControlPaneBehaviour>& f) {
    f.Add("paneTargetOverlay", &AbilityControlPaneBehaviour::paneTargetOverlay);
}

// A child without a button component, or a button past the last slot, is logged once and left
// out; the other buttons keep their slots.
void AbilityControlPaneBehaviour::Construct() {
    SetInstance(this);
    engine::SceneObject* overlay = paneTargetOverlay.Get();
    // Initialize relies on this order: overlay, point marker, area marker. Whatever is missing is
    // passed as null.
    const std::array<engine::SceneObject*, 3> panes{
        overlay, overlay != nullptr ? overlay->FindChild("PointTarget") : nullptr,
        overlay != nullptr ? overlay->FindChild("AreaTarget") : nullptr};
    const size_t children = Owner()->ChildCount();
    if (children > SLOT_COUNT) {
        engine::Log::Error("AbilityControlPaneBehaviour holds " + std::to_string(children) +
                               " buttons; only the first " + std::to_string(SLOT_COUNT) +
                               " are used",
                           OwnerPath());
    }
    for (size_t i = 0; i < std::min(children, SLOT_COUNT); ++i) {
        engine::SceneObject* child = Owner()->Child(i);
        auto* item = child->FindComponent<AbilityItemBehaviour>();
        // Stored even when null: the slot stays empty and Attach skips it, so the abilities after
        // it do not move up by one.
        skills[i] = item;
        if (item == nullptr) {
            engine::Log::Error("AbilityControlPaneBehaviour: the child " + child->Name() +
                                   " has no AbilityItemBehaviour",
                               OwnerPath());
            continue;
        }
        item->Initialize(panes);
    }
}

void AbilityControlPaneBehaviour::Attach(std::span<ActorAbilityBehaviour* const> abis) {
    for (size_t i = 0; i < std::min(abis.size(), SLOT_COUNT); ++i) {
        AbilityItemBehaviour* item = skills[i].Get();
        if (abis[i] != nullptr && item != nullptr) {
            item->Attach(abis[i]);
        }
    }
}

}  // namespace game
