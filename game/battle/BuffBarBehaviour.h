#pragma once

#include <string_view>
#include <vector>

#include "engine/object/Ref.h"
#include "game/core/BehaviourBase.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class BuffItemBehaviour;

// The hero's buff icons: one per child, in child order; several may answer the same id.
class BuffBarBehaviour : public BehaviourBase {
public:
    // Nothing authored: the icons are the children.
    static void DescribeFields(engine::FieldList<BuffBarBehaviour>& f);

    void ToggleBuff(std::string_view buffId, bool flag);

    std::vector<engine::Ref<BuffItemBehaviour>> buffs;

protected:
    void Construct() override;

private:
    void FindIcons();
};

}  // namespace game
