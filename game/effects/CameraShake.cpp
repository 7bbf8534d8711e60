/*
 * Shake stores the duration and the node's resting position, then enables the component; Tick
 * offsets the node until the time runs out, restores it and disables the component.
 */
#include "game/effects/CameraShake.h"

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"

namespace game {

void CameraShake::DescribeFields(engine::FieldList<CameraShake>& f) {
    f.Add("camTransform", &CameraShake::camTransform)
        .Add("shakeAmount", &CameraShake::shakeAmount)
        .Add("decreaseFactor", &CameraShake::decreaseFactor)
        .Check([](const CameraShake& c) {
            // At 0 or less the countdown in Tick would never fall, and the shake would not end.
            return c.decreaseFactor > 0.0f ? "" : "decreaseFactor must be more than 0";
        });
}

void CameraShake::OnCreated() {
    if (!camTransform) {
        camTransform = Owner();
    }
}

void CameraShake::Shake(float duration) {
    shakeDuration_ = duration;
    SetEnabled(true);
    engine::SceneObject* node = camTransform.Get();
    // Mid-shake the node is already displaced, so its position must not be stored as the resting
    // place.
    if (node != nullptr && !shaking_) {
        originalPos_ = node->LocalPosition();
        shaking_ = true;
    }
}

// Only a node that was shaken is put back: a shake that never began leaves the node where
// others placed it.
void CameraShake::Tick() {
    engine::SceneObject* node = camTransform.Get();
    if (node == nullptr) {
        return;
    }
    engine::World& world = *OwnerWorld();
    if (shakeDuration_ > 0.0f) {
        // Offsets start from the stored position, so they don't add up over frames.
        node->SetLocalPosition(originalPos_ + world.Rng().InsideUnitSphere() * shakeAmount);
        shakeDuration_ -= world.Time().Delta() * decreaseFactor;
        return;
    }
    shakeDuration_ = 0.0f;
    if (shaking_) {
        node->SetLocalPosition(originalPos_);
        shaking_ = false;
    }
    SetEnabled(false);
}

}  // namespace game
