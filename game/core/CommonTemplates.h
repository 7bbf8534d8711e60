#pragma once

#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Singleton.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The two templates the whole game shares, set in the scene: the floating text and the
// asynchronous scene loader. Each field points at a template prototype to instantiate.
class CommonTemplates : public Singleton<CommonTemplates> {
public:
    engine::SceneObject* FloatingText() const { return floatingText.Get(); }
    engine::SceneObject* AsyncSceneLoader() const { return asyncSceneLoader.Get(); }

    // Data fields: "floatingText" and "asyncSceneLoader", each a template.
    static void DescribeFields(engine::FieldList<CommonTemplates>& f);

    // Set by the scene data.
    engine::Ref<engine::SceneObject> floatingText;
    engine::Ref<engine::SceneObject> asyncSceneLoader;

protected:
    // Names every template the scene left unset, once, so the fault shows at set-up rather
    // than at the first floating number or scene change.
    void Construct() override;
};

}  // namespace game
