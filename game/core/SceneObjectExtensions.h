#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/core/StringUtils.h"

namespace game {

// Stateless helpers for scene-object trees, lists and floats. Random draws use the world's
// one seeded generator, so shuffles and picks replay with the seed.
class SceneObjectExtensions {
public:
    // The first T on the object; null, with an engine-log error naming the type and the
    // object, when it has none.
    template <class T>
    static T* GetSafeComponent(const engine::SceneObject* object);
    // The first T on the node, else on its parent, and so on up to the root; null if none.
    template <class T>
    static T* GetComponentInHierarchy(const engine::SceneObject* node);

    // The first 2D collider on the node, looked for by shape in this order: box, circle,
    // capsule, polygon. Null when it has none.
    static engine::Collider* GetCollider2DComponent(const engine::SceneObject* node);

    // Detaches every child (each becomes a root of the scene) and requests its destruction.
    static void ClearChildrens(engine::SceneObject* parent);

    // An element at a uniformly drawn index; the default value for an empty list.
    template <class T>
    static T RandomElement(std::span<const T> elements);
    template <class T>
    static T RandomElement(const std::vector<T>& elements) {
        return RandomElement(std::span<const T>(elements));
    }
    // Permutes in place; the draw never leaves an element where it was, so two elements
    // always swap and every list ends as one cycle.
    template <class T>
    static void Shuffle(std::vector<T>& list);
    // Element 0, or the default value for an empty list.
    template <class T>
    static T FirstElement(const std::vector<T>& list);

    // Keeps the first of each repeated element, in order: an actor found through two of its
    // colliders is one actor.
    template <class T>
    static void KeepFirstOfEach(std::vector<T>& list);

    // True exactly when -0.001 < number < 0.001.
    static bool NearZero(float number);

private:
    static engine::Random& Rng() { return engine::World::Current()->Rng(); }
};

template <class T>
T* SceneObjectExtensions::GetSafeComponent(const engine::SceneObject* object) {
    T* found = object != nullptr ? object->FindComponent<T>() : nullptr;
    if (found == nullptr) {
        engine::Log::Error("Expected to find component of type " +
                               StringUtils::FullTypeName(typeid(T)) + " but found none",
                           object != nullptr ? object->Path() : std::string());
    }
    return found;
}

template <class T>
T* SceneObjectExtensions::GetComponentInHierarchy(const engine::SceneObject* node) {
    for (; node != nullptr; node = node->Parent()) {
        if (T* found = node->FindComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T SceneObjectExtensions::RandomElement(std::span<const T> elements) {
    if (elements.empty()) {
        return T{};
    }
    return elements[static_cast<size_t>(Rng().Range(0, static_cast<int32_t>(elements.size())))];
}

template <class T>
void SceneObjectExtensions::Shuffle(std::vector<T>& list) {
    size_t n = list.size();
    while (n > 1) {
        --n;
        const auto k = static_cast<size_t>(Rng().Range(0, static_cast<int32_t>(n)));
        std::swap(list[k], list[n]);
    }
}

template <class T>
T SceneObjectExtensions::FirstElement(const std::vector<T>& list) {
    return list.empty() ? T{} : list.front();
}

template <class T>
void SceneObjectExtensions::KeepFirstOfEach(std::vector<T>& list) {
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        bool seen = false;
        for (size_t j = 0; j < kept && !seen; ++j) {
            seen = list[j] == list[i];
        }
        if (!seen) {
            list[kept++] = list[i];
        }
    }
    list.resize(kept);
}

}  // namespace game
