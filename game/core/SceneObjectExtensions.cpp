#include "game/core/SceneObjectExtensions.h"

#include <cstdlib>

namespace game {

engine::Collider* SceneObjectExtensions::GetCollider2DComponent(const engine::SceneObject* node) {
    if (node == nullptr) {
        return nullptr;
    }
    // The shape kinds are numbered in the order of the search: the lowest kind wins, and among
    // colliders of one kind the first.
    engine::Collider* best = nullptr;
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        auto* collider = dynamic_cast<engine::Collider*>(node->ComponentAt(i));
        if (collider != nullptr && collider->ShapeKind() != engine::ColliderShape::OTHER &&
            (best == nullptr || collider->ShapeKind() < best->ShapeKind())) {
            best = collider;
        }
    }
    return best;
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
