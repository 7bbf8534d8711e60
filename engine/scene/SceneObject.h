#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/math/Affine2.h"
#include "engine/math/Affine3.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeStore.h"
#include "engine/object/Object.h"

namespace engine {

class Scene;
class World;

// A node of the scene graph: a name, a parent, children, a local placement (position, Euler
// angles in degrees, scale) composed through the parents, an active flag, a layer and the
// components it owns. Created and destroyed through the World.
//
// Each node keeps its world map with a dirty flag and two stamps: its own, moved on at every
// recomputation of the map, and the parent's as it was when the map was composed. A change of
// a local placement marks only the node itself dirty, plus the nodes that watch their placement
// (and the chains leading to them), which hear of it at once. A node nobody below watches is
// not visited: a read finds it stale when its own flag is set, or when the parent's stamp moved
// on, or the parent is stale itself, and recomputes the stale part of the chain top-down.
// A watched node's flag alone is exact, so a read of it stops there.
class SceneObject : public Object {
public:
    ~SceneObject() override;

    // --- Identity and hierarchy
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    World* OwnerWorld() const { return world_; }
    Scene* OwnerScene() const { return scene_; }
    SceneObject* Parent() const { return parent_; }
    SceneObject* Root();
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t index) const;
    SceneObject* FindChild(std::string_view name) const;
    // A descendant by slash-separated relative path ("Body/Arm"); null when a piece is missing.
    SceneObject* Find(std::string_view path) const;
    // The slash-separated path from the scene root, with a leading "/".
    std::string Path() const;
    bool IsDescendantOf(const SceneObject* ancestor) const;

    // Attaches under newParent (null: a root of this object's scene). keepWorld keeps the world
    // placement; otherwise the local values are kept as they are.
    void SetParent(SceneObject* newParent, bool keepWorld = true);

    // --- Activation and layer
    bool IsActiveSelf() const { return activeSelf_; }
    // Kept as a flag, refreshed for the whole subtree whenever an activation or a parent changes.
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // --- Placement
    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) {
        if (!SameBits(localPosition_, p)) {
            localPosition_ = p;
            PlacementChanged();
        }
    }
    const Vec3& LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(const Vec3& degrees);
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) {
        if (!SameBits(localScale_, s)) {
            localScale_ = s;
            PlacementChanged();
        }
    }
    const Quat& LocalRotation() const { return localRotation_; }

    Vec3 WorldPosition() const;
    void SetWorldPosition(const Vec3& p);
    Quat WorldRotation() const;
    Vec3 WorldEulerAngles() const { return WorldRotation().ToEuler(); }
    void SetWorldEulerAngles(const Vec3& degrees);
    // The product of the scales up the chain (rotation and skew ignored).
    Vec3 WorldScale() const;
    // A point given in this node's local frame, in world coordinates, and back.
    Vec3 LocalToWorld(const Vec3& local) const;
    Vec3 WorldToLocal(const Vec3& world) const;
    // How this node maps its local x-y plane into the world's x-y plane (z dropped): rotation,
    // scale (also negative) and the whole parent chain in one 2D affine map.
    Affine2 PlaneMap() const;
    // Lets this node's components hear of every change of its world placement (its own
    // placement, an ancestor's, or a new parent) through Component::OnPlacementChanged.
    // A change walks only the changed node and the watched nodes below it.
    void WatchPlacement();
    // The same for one component of this node: while it is the only one that asked, only it
    // hears, and a change reaches it without a look at the node's other components. Once a
    // second one asks (or WatchPlacement() is called) every component hears.
    void WatchPlacement(Component& watcher);

    // --- Components
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // The first component of type T or derived from it; null when there is none.
    template <class T>
    T* FindComponent() const;
    // The first component whose type is exactly T.
    template <class T>
    T* FindExactComponent() const;
    // Appends every component of type T (or derived) to out.
    template <class T>
    void FindComponents(std::vector<T*>& out) const;
    // The first T on this object or any descendant, depth first.
    template <class T>
    T* FindComponentInChildren(bool includeInactive = false) const;
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t index) const { return components_[index].get(); }

    // Nodes live in their world's node store (see World::CreateObject); a node given back
    // returns its slot there.
    static void* operator new(size_t bytes, NodeStore& store) { return store.Take(bytes); }
    static void operator delete(void* slot, NodeStore&) { NodeStore::Give(slot); }
    static void operator delete(void* slot) { NodeStore::Give(slot); }

private:
    friend class World;
    friend class Scene;
    SceneObject(World* world, std::string name);

    Component* AttachComponent(std::unique_ptr<Component> component);
    std::unique_ptr<SceneObject> DetachFromParent();
    void RefreshActivationTree();
    // Recomputes the active-in-hierarchy flag of this node and its descendants from the parent's.
    void UpdateActiveInHierarchy();
    void SetSceneRecursive(Scene* scene);
    void RestoreWorldPlacement(const Vec3& position, const Quat& rotation, const Vec3& scale);
    // Marks the node dirty and, when something below watches, the watched nodes too and tells
    // them, in one walk. A node nobody below watches costs one store: its descendants find out
    // from the stamps when read.
    void PlacementChanged() {
        if (placementWatched_) {
            MarkMovedAndNotify();
        } else {
            worldDirty_ = true;
        }
    }
    void MarkMovedAndNotify();
    // Marks this node and its watched descendants dirty and appends the nodes whose components
    // watch to the list ending at `tail`, in depth-first order.
    void MarkMoved(SceneObject**& tail);
    // Marks the node and its watched descendants dirty without telling anyone (the caller
    // tells them afterwards).
    void InvalidateWorld();
    // Whether the cached map is what the chain's local values give now.
    bool IsWorldCurrent() const;
    // Brings the cached map up to date, recomputing the stale part of the chain top-down.
    void UpdateWorld() const;
    // The map was just recomputed: clean, and a new stamp for the children to compare.
    void WorldRecomputed() const;
    // A watched node's flag is exact and a root has no chain, so the map of a clean one is
    // current; so is a clean node's whose parent is such a node, clean, and has not moved on
    // since. Told without a call: most nodes hang right under a watched node or a root.
    bool IsCurrentAtAGlance() const {
        if (worldDirty_) {
            return false;
        }
        if (placementWatched_ || parent_ == nullptr) {
            return true;
        }
        const SceneObject& parent = *parent_;
        return parentStamp_ == parent.worldStamp_ && !parent.worldDirty_ &&
               (parent.placementWatched_ || parent.parent_ == nullptr);
    }
    const Affine3& WorldMap() const {
        if (!IsCurrentAtAGlance()) {
            UpdateWorld();
        }
        return worldMap_;
    }
    // Links the children marked placementWatched_, in child order, so a change passes over the
    // children nobody watches without touching them.
    void RefreshWatchedChildren();
    void MarkPlacementWatched();
    // A component leaving this node stops hearing; when it was the only watcher, nobody hears.
    void ForgetWatcher(const Component& component);
    void NotifyPlacementWatchers();
    // Exactly the same numbers (a store of them changes nothing), -0 and 0 told apart.
    static bool SameBits(const Vec3& a, const Vec3& b) {
        return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
               std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
               std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
    }
    static bool SameBits(const Quat& a, const Quat& b) {
        return SameBits(Vec3{a.x, a.y, a.z}, Vec3{b.x, b.y, b.z}) &&
               std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w);
    }

    // Laid out by use, in 64-byte lines counted from the start of the object (the Object
    // header takes the first 25 bytes). Line 0: the activation flags and layer in the header's
    // tail, then the links a mark walk follows and the watcher it queues, so a walk over the
    // watched nodes touches lines 0 and 1 of each and no other. Line 1, what every placement
    // read and mark walk reads of a node: the flags, the stamps, the parent and the cached
    // world map, so a read of a clean watched node touches this one line, and of a clean
    // unwatched node this line and its parent's. Line 2: the local placement a recomputation
    // composes, and the children, which only structural changes walk. Then what the frame
    // hardly reads.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool watchedChildrenStale_ = true;
    int layer_ = 0;
    SceneObject* firstWatchedChild_ = nullptr;
    SceneObject* nextWatchedSibling_ = nullptr;
    SceneObject* nextToNotify_ = nullptr;
    // The one component that hears of placement changes, when only one asked to.
    Component* soleWatcher_ = nullptr;

    // The local placement or the parent changed since the map was composed (for a watched
    // node also any ancestor's: the walks mark it).
    mutable bool worldDirty_ = true;
    // This node or a descendant watches its placement; set up the parent chain, never cleared.
    bool placementWatched_ = false;
    // A component of this very node asked to hear of its placement changes (every component
    // hears unless soleWatcher_ is set).
    bool watchesOwnPlacement_ = false;
    // On a list of nodes whose watchers are about to hear of a change (nextToNotify_ links it).
    bool notifyQueued_ = false;
    // Moved on at every recomputation of worldMap_. Small, as the line has room for little:
    // when it comes round to 0 the children are marked dirty, so an old stamp of theirs can
    // never match again by chance.
    mutable uint16_t worldStamp_ = 0;
    // The parent's worldStamp_ when worldMap_ was composed.
    mutable uint16_t parentStamp_ = 0;
    SceneObject* parent_ = nullptr;
    // The world placement as of the last read; stale while worldDirty_ or, for an unwatched
    // node, while the chain above moved on. The world rotation and scale are not kept: few
    // read them, and they follow from the chain's local values.
    mutable Affine3 worldMap_;

    Vec3 localPosition_;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    Quat localRotation_;
    std::vector<std::unique_ptr<SceneObject>> children_;

    std::vector<std::unique_ptr<Component>> components_;
    World* world_;
    Scene* scene_ = nullptr;
    Vec3 localEuler_;
    std::string name_;
};

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* SceneObject::FindComponent() const {
    for (const auto& c : components_) {
        if (c->IsDestroyRequested()) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
T* SceneObject::FindExactComponent() const {
    for (const auto& c : components_) {
        const Component& component = *c;
        if (!component.IsDestroyRequested() && typeid(component) == typeid(T)) {
            return static_cast<T*>(c.get());
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::FindComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (c->IsDestroyRequested()) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
        }
    }
}

template <class T>
T* SceneObject::FindComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !IsActiveInHierarchy()) {
        return nullptr;
    }
    if (T* t = FindComponent<T>()) {
        return t;
    }
    for (const auto& child : children_) {
        if (T* t = child->FindComponentInChildren<T>(includeInactive)) {
            return t;
        }
    }
    return nullptr;
}

}  // namespace engine
