/*
 * Works out whether a component is effectively active and fires its hooks when that differs from
 * the state last seen, so repeated refreshes do nothing.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

std::string Component::OwnerPath() const { return owner_ != nullptr ? owner_->Path() : std::string(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    RefreshActivation();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !IsDestroyRequested() && owner_ != nullptr &&
           owner_->IsActiveInHierarchy();
}

void Component::RefreshActivation() {
    if (!created_) {
        return;
    }
    const bool active = IsActiveAndEnabled();
    if (active == activeSeen_) {
        return;
    }
    // Stored before the hooks run, so a hook that calls SetEnabled is compared with the state
    // being entered, not the one being left.
    activeSeen_ = active;
    RunStateChanged();
    if (active) {
        OnEnabled();
        return;
    }
    OnDisabled();
    // Routines end when their object is deactivated; disabling the component alone keeps them.
    if (!owner_->IsActiveInHierarchy()) {
        OwnerWorld()->Routines().StopAll(this);
    }
}

}  // namespace engine
