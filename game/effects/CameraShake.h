#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// Shakes a node (the camera's, or its own) by random offsets inside a sphere for a while of
// game time, then puts it back exactly where it stood and switches itself off until the next
// Shake.
class CameraShake : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<CameraShake>& f);

    // Set by the scene.
    engine::Ref<engine::SceneObject> camTransform;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;

    // Shakes for `duration` / decreaseFactor seconds. A shake asked for during another one
    // lengthens it and still ends at the place the node had before the first.
    void Shake(float duration);
    float ShakeDuration() const { return shakeDuration_; }
    const engine::Vec3& OriginalPosition() const { return originalPos_; }

protected:
    void OnCreated() override;
    void Tick() override;

private:
    float shakeDuration_ = 0.0f;
    engine::Vec3 originalPos_;
    bool shaking_ = false;
};

}  // namespace game
