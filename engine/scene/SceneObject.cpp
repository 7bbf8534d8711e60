#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

float SafeDivide(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

Vec3 DivideScale(const Vec3& a, const Vec3& b) {
    return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)};
}

}  // namespace

SceneObject::SceneObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children first, then components, so nothing refers to a half-deleted parent.
    children_.clear();
    components_.clear();
}

SceneObject* SceneObject::Root() {
    SceneObject* node = this;
    while (node->parent_ != nullptr) {
        node = node->parent_;
    }
    return node;
}

SceneObject* SceneObject::Child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* node = this;
    while (!path.empty() && node != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view piece = path.substr(0, slash);
        if (!piece.empty()) {
            node = node->FindChild(piece);
        }
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(node);
}

std::string SceneObject::Path() const {
    if (parent_ == nullptr) {
        return "/" + name_;
    }
    return parent_->Path() + "/" + name_;
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* node = parent_; node != nullptr; node = node->parent_) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    if (parent_ == nullptr) {
        return scene_ != nullptr ? scene_->TakeRoot(this) : nullptr;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& c) { return c.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    parent_->watchedChildrenStale_ = true;
    parent_ = nullptr;
    return self;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == this || (newParent != nullptr && newParent->IsDescendantOf(this))) {
        Log::Error("Cannot attach a scene object under itself or its own descendant", Path());
        return;
    }
    if (newParent == parent_) {
        return;
    }
    const Vec3 worldPos = WorldPosition();
    const Quat worldRot = WorldRotation();
    const Vec3 worldScale = WorldScale();
    Scene* oldScene = scene_;

    std::unique_ptr<SceneObject> self = DetachFromParent();
    Scene* newScene = newParent != nullptr ? newParent->scene_ : oldScene;
    if (newParent != nullptr) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        newParent->watchedChildrenStale_ = true;
    } else {
        newScene->AddRoot(std::move(self));
    }
    // The new chain is marked watched before anything reads it, so the flags of the watched
    // nodes below stay exact.
    if (placementWatched_ && parent_ != nullptr) {
        parent_->MarkPlacementWatched();
    }
    // Dirty before anything reads the new chain; the watchers hear of it at the end.
    InvalidateWorld();
    UpdateActiveInHierarchy();
    world_->StructureChanged();
    if (keepWorld) {
        RestoreWorldPlacement(worldPos, worldRot, worldScale);
    }
    PlacementChanged();
    if (newScene != oldScene) {
        SetSceneRecursive(newScene);
        if (newScene != nullptr && newScene->IsLive() && (oldScene == nullptr || !oldScene->IsLive())) {
            world_->BringToLife(*this);
        }
    }
    RefreshActivationTree();
}

// Sets the local placement that puts this node back where it was in the world under its
// (new) parent.
void SceneObject::RestoreWorldPlacement(const Vec3& position, const Quat& rotation,
                                        const Vec3& scale) {
    SetWorldPosition(position);
    const Quat parentRot = parent_ != nullptr ? parent_->WorldRotation() : Quat{};
    localRotation_ = parentRot.Inverse() * rotation;
    localEuler_ = localRotation_.ToEuler();
    localScale_ = parent_ != nullptr ? DivideScale(scale, parent_->WorldScale()) : scale;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) {
        child->SetSceneRecursive(scene);
    }
}

void SceneObject::UpdateActiveInHierarchy() {
    activeInHierarchy_ = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    for (auto& child : children_) {
        child->UpdateActiveInHierarchy();
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    // Every flag of the subtree is right before any hook hears of the change.
    UpdateActiveInHierarchy();
    RefreshActivationTree();
}

void SceneObject::RefreshActivationTree() {
    // Index loops: a hook may add components or children while this runs.
    for (size_t i = 0; i < components_.size(); ++i) {
        components_[i]->RefreshActivation();
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->RefreshActivationTree();
    }
}

// Setting the angles a node already has is no change (a follower turned to the same angle
// every frame); the rotation is compared too, as one set from a quaternion may differ in its
// last bits from what its angles give.
void SceneObject::SetLocalEulerAngles(const Vec3& degrees) {
    const Quat rotation = Quat::FromEuler(degrees);
    if (SameBits(localEuler_, degrees) && SameBits(localRotation_, rotation)) {
        return;
    }
    localEuler_ = degrees;
    localRotation_ = rotation;
    PlacementChanged();
}

Vec3 SceneObject::WorldPosition() const { return WorldMap().origin; }

void SceneObject::SetWorldPosition(const Vec3& p) {
    SetLocalPosition(parent_ != nullptr ? parent_->WorldToLocal(p) : p);
}

Quat SceneObject::WorldRotation() const {
    // The same products, in the same order, as a cached composition down the chain would take.
    if (parent_ == nullptr) {
        return localRotation_;
    }
    const Quat parentRotation = parent_->WorldRotation();
    return localRotation_.IsUnturned() ? parentRotation : parentRotation * localRotation_;
}

void SceneObject::SetWorldEulerAngles(const Vec3& degrees) {
    const Quat world = Quat::FromEuler(degrees);
    if (parent_ == nullptr) {
        SetLocalEulerAngles(degrees);
        return;
    }
    localRotation_ = parent_->WorldRotation().Inverse() * world;
    localEuler_ = localRotation_.ToEuler();
    PlacementChanged();
}

Vec3 SceneObject::WorldScale() const {
    return parent_ != nullptr ? parent_->WorldScale().Scaled(localScale_) : localScale_;
}

Vec3 SceneObject::LocalToWorld(const Vec3& local) const { return WorldMap().Apply(local); }

bool SceneObject::IsWorldCurrent() const {
    if (worldDirty_) {
        return false;
    }
    if (parent_ == nullptr || placementWatched_) {
        return true;
    }
    return parentStamp_ == parent_->worldStamp_ && parent_->IsWorldCurrent();
}

void SceneObject::UpdateWorld() const {
    if (parent_ == nullptr) {
        if (worldDirty_) {
            worldMap_ = Affine3::FromPlacement(localPosition_, localRotation_, localScale_);
            WorldRecomputed();
        }
        return;
    }
    if (!worldDirty_ && placementWatched_) {
        return;
    }
    // The chain is brought up to date from the top; the parent's stamp then tells whether
    // its map moved on since this one was composed.
    parent_->UpdateWorld();
    if (!worldDirty_ && parentStamp_ == parent_->worldStamp_) {
        return;
    }
    worldMap_ = parent_->worldMap_.Then(localPosition_, localRotation_, localScale_);
    parentStamp_ = parent_->worldStamp_;
    WorldRecomputed();
}

void SceneObject::WorldRecomputed() const {
    worldDirty_ = false;
    if (++worldStamp_ == 0) {
        for (const auto& child : children_) {
            child->worldDirty_ = true;
        }
    }
}

void SceneObject::InvalidateWorld() {
    worldDirty_ = true;
    if (!placementWatched_) {
        return;
    }
    if (watchedChildrenStale_) {
        RefreshWatchedChildren();
    }
    for (SceneObject* child = firstWatchedChild_; child != nullptr;
         child = child->nextWatchedSibling_) {
        child->InvalidateWorld();
    }
}

Vec3 SceneObject::WorldToLocal(const Vec3& world) const {
    const Vec3 parentLocal = parent_ != nullptr ? parent_->WorldToLocal(world) : world;
    return DivideScale(localRotation_.Inverse().Rotate(parentLocal - localPosition_), localScale_);
}

void SceneObject::WatchPlacement() {
    watchesOwnPlacement_ = true;
    soleWatcher_ = nullptr;
    MarkPlacementWatched();
}

void SceneObject::WatchPlacement(Component& watcher) {
    if (!watchesOwnPlacement_) {
        soleWatcher_ = &watcher;
    } else if (soleWatcher_ != &watcher) {
        soleWatcher_ = nullptr;
    }
    watchesOwnPlacement_ = true;
    MarkPlacementWatched();
}

void SceneObject::ForgetWatcher(const Component& component) {
    if (soleWatcher_ == &component) {
        soleWatcher_ = nullptr;
        watchesOwnPlacement_ = false;
    }
}

void SceneObject::NotifyPlacementWatchers() {
    if (soleWatcher_ != nullptr) {
        soleWatcher_->OnPlacementChanged();
        return;
    }
    // Index loop: a hook may add components while this runs.
    for (size_t i = 0; i < components_.size(); ++i) {
        components_[i]->OnPlacementChanged();
    }
}

void SceneObject::MarkPlacementWatched() {
    // Every ancestor of a watched node is marked too, so the walk can stop at a marked one.
    // A watched node's flag must be exact from now on: one the stamps find stale is marked.
    for (SceneObject* node = this; node != nullptr && !node->placementWatched_;
         node = node->parent_) {
        if (!node->IsWorldCurrent()) {
            node->worldDirty_ = true;
        }
        node->placementWatched_ = true;
        if (node->parent_ != nullptr) {
            node->parent_->watchedChildrenStale_ = true;
        }
    }
}

void SceneObject::RefreshWatchedChildren() {
    SceneObject** link = &firstWatchedChild_;
    for (const auto& child : children_) {
        if (child->placementWatched_) {
            *link = child.get();
            link = &child->nextWatchedSibling_;
        }
    }
    *link = nullptr;
    watchedChildrenStale_ = false;
}

void SceneObject::MarkMovedAndNotify() {
    // Every node is marked before any hook runs, so a hook reads no stale placement.
    SceneObject* first = nullptr;
    SceneObject** tail = &first;
    MarkMoved(tail);
    *tail = nullptr;
    for (SceneObject* node = first; node != nullptr;) {
        // Unlinked before its hooks run: a hook may move things and queue this node again.
        SceneObject* next = node->nextToNotify_;
        node->notifyQueued_ = false;
        // A watcher reads its node's new placement soon (a collider when the physics syncs),
        // by when the chain's lines are long gone: they are in cache now, so it is worked out
        // now. The same arithmetic from the same values as a later read would take.
        node->WorldMap();
        node->NotifyPlacementWatchers();
        node = next;
    }
}

void SceneObject::MarkMoved(SceneObject**& tail) {
    // A node already queued (a hook moved it again before it heard) hears once, later.
    if (watchesOwnPlacement_ && !notifyQueued_) {
        notifyQueued_ = true;
        *tail = this;
        tail = &nextToNotify_;
        // Heard once the whole subtree is marked: its line is on its way by then.
        if (soleWatcher_ != nullptr) {
            __builtin_prefetch(soleWatcher_);
        }
    }
    worldDirty_ = true;
    // The unwatched children are left alone: the stamps tell them when they are read.
    if (watchedChildrenStale_) {
        RefreshWatchedChildren();
    }
    for (SceneObject* child = firstWatchedChild_; child != nullptr;
         child = child->nextWatchedSibling_) {
        child->MarkMoved(tail);
    }
}

Affine2 SceneObject::PlaneMap() const {
    // The axes as LocalToWorld's unit points minus its origin, bit for bit, so shapes built
    // from this map and points placed through LocalToWorld agree exactly.
    const Affine3& map = WorldMap();
    const Vec2 o = map.origin.XY();
    return {o, (o + map.axisX.XY()) - o, (o + map.axisY.XY()) - o};
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    component->owner_ = this;
    component->world_ = world_;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    world_->StructureChanged();
    world_->ComponentAttached(raw);
    return raw;
}

}  // namespace engine
