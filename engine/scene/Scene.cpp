/*
 * Holds a scene's root objects and passes their ownership in and out; a path search matches a root
 * by the first piece and leaves the rest to SceneObject::Find.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace engine {

// Defined here because destroying the roots needs the complete SceneObject type, which the header
// only forward-declares.
Scene::~Scene() = default;

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : roots_) {
        if (root->Name() == name) {
            return root.get();
        }
    }
    return nullptr;
}

SceneObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Roots may share a name, so a miss below one moves on to the next: "/A/B" looks for "B" under
    // each root "A" until found.
    for (const auto& root : roots_) {
        if (root->Name() != first) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root.get();
        }
        if (SceneObject* found = root->Find(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

// Leaves scene_ as it was; SetParent updates it afterwards for the whole subtree.
void Scene::AddRoot(std::unique_ptr<SceneObject> root) {
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [root](const auto& r) { return r.get() == root; });
    if (it == roots_.end()) {
        return nullptr;
    }
    // Moved out first, as erasing a slot that still owns the object would delete it.
    std::unique_ptr<SceneObject> taken = std::move(*it);
    roots_.erase(it);
    return taken;
}

}  // namespace engine
