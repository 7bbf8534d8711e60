#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Singleton.h"

namespace game {

// The two templates the whole game shares, set in the scene: the floating text and the
// asynchronous scene loader. Each field points at a template prototype to instantiate.
class CommonTemplates : public Singleton<CommonTemplates> {
public:
    engine::SceneObject* FloatingText() const { return floatingText.Get(); }
    engine::SceneObject* AsyncSceneLoader() const { return asyncSceneLoader.Get(); }

    // Set by the scene data.
    engine::Ref<engine::SceneObject> floatingText;
    engine::Ref<engine::SceneObject> asyncSceneLoader;
};

}  // namespace game
