#pragma once

#include <array>
#include <cstdint>

#include "engine/data/EnumMember.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/core/BehaviourBase.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// Keeps the depth of sprites in step with their height on the battlefield
// (DepthSorting): once when constructed and whenever enabled (STATIC), or every frame
// (DYNAMIC).
class DepthBehaviour : public BehaviourBase {
public:
    static void DescribeFields(engine::FieldList<DepthBehaviour>& f);

    enum class TYPE : int32_t { STATIC = 0, DYNAMIC = 1 };

    // Set by the scene (in data "depthType": "type" names the component).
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

constexpr std::array<engine::EnumMember<DepthBehaviour::TYPE>, 2> EnumMembers(
    DepthBehaviour::TYPE) {
    return {{{"STATIC", DepthBehaviour::TYPE::STATIC}, {"DYNAMIC", DepthBehaviour::TYPE::DYNAMIC}}};
}

}  // namespace game
