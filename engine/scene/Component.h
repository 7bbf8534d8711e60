#pragma once

#include <string>

#include "engine/object/Object.h"

namespace engine {

class SceneObject;
class World;

// Something attached to a scene object: a behaviour, collider, renderer, audio source...
// The object owns its components. A component is active when it is enabled and its object is
// active in the hierarchy; the hooks below fire as that changes.
class Component : public Object {
public:
    ~Component() override = default;

    SceneObject* Owner() const { return owner_; }
    // The owner's path for log lines; empty for a component that has no owner.
    std::string OwnerPath() const;
    // The owner's world, noted when the component was attached (an object never changes
    // worlds): asked by most behaviours every frame.
    World* OwnerWorld() const { return world_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;

protected:
    Component() = default;

    // Life-cycle hooks, all empty by default. OnCreated runs once the component (and, for an
    // instantiated or loaded tree, every component of that tree) exists.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    // The world placement of the owner changed; only once the owner called
    // SceneObject::WatchPlacement.
    virtual void OnPlacementChanged() {}

private:
    friend class SceneObject;
    friend class World;

    // Fires OnEnabled or OnDisabled when the effective state differs from the one last seen.
    void RefreshActivation();
    // The activation last seen or the destruction request changed; behaviours pass it on to
    // the World's walks.
    virtual void RunStateChanged() {}

    SceneObject* owner_ = nullptr;
    World* world_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool activeSeen_ = false;
};

}  // namespace engine
