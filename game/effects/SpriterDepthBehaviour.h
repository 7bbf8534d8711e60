#pragma once

#include <cstdint>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/core/BehaviourBase.h"

namespace game {

// Keeps the depth of skeleton-animated objects in step with their height on the battlefield
// (DepthSorting): once when constructed and whenever enabled (STATIC), or every frame
// (DYNAMIC).
class SpriterDepthBehaviour : public BehaviourBase {
public:
    enum class TYPE : int32_t { STATIC = 0, DYNAMIC = 1 };

    // Set by the scene.
    TYPE type = TYPE::STATIC;

    void UpdateDepth();
    engine::SceneObject* Translation() const { return translation_.Get(); }

protected:
    void Construct() override;
    void OnEnabled() override;
    void Tick() override;

private:
    engine::Ref<engine::SceneObject> translation_;
};

}  // namespace game
