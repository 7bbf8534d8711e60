#include "game/core/SceneObjectExtensions.h"

#include <cstdlib>

#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCapsule.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/ColliderPolygon.h"

namespace game {

engine::Collider* SceneObjectExtensions::GetCollider2DComponent(const engine::SceneObject* node) {
    if (node == nullptr) {
        return nullptr;
    }
    if (auto* box = node->FindComponent<engine::ColliderBox>()) {
        return box;
    }
    if (auto* circle = node->FindComponent<engine::ColliderCircle>()) {
        return circle;
    }
    if (auto* capsule = node->FindComponent<engine::ColliderCapsule>()) {
        return capsule;
    }
    return node->FindComponent<engine::ColliderPolygon>();
}

void SceneObjectExtensions::ClearChildrens(engine::SceneObject* parent) {
    if (parent == nullptr) {
        return;
    }
    engine::World* world = parent->OwnerWorld();
    // Detaching first makes the child count fall at once, although destruction itself only
    // completes at the end of the frame.
    while (parent->ChildCount() > 0) {
        engine::SceneObject* child = parent->Child(0);
        child->SetParent(nullptr);
        world->Destroy(child);
    }
}

bool SceneObjectExtensions::NearZero(float number) {
    // Scaling by 1000 and truncating toward zero gives 0 exactly when the scaled magnitude is
    // below 1. Comparing before any integer conversion also answers false for NaN and for
    // numbers beyond the 32-bit range. In double, so 0.001f (a hair above 0.001) is not zero.
    return std::abs(static_cast<double>(number) * 1000.0) < 1.0;
}

}  // namespace game
