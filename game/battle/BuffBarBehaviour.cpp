#include "game/battle/BuffBarBehaviour.h"

#include "engine/data/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/BuffItemBehaviour.h"

namespace game {

void BuffBarBehaviour::DescribeFields(engine::FieldList<BuffBarBehaviour>&) {}

void BuffBarBehaviour::Construct() {
    FindIcons();
}

void BuffBarBehaviour::FindIcons() {
    buffs.clear();
    for (size_t i = 0; i < Owner()->ChildCount(); ++i) {
        if (auto* icon = Owner()->Child(i)->FindComponent<BuffItemBehaviour>()) {
            buffs.emplace_back(icon);
        }
    }
}

// A buff may come before the bar's first frame (the hero is ready early): the icons are found
// then.
void BuffBarBehaviour::ToggleBuff(std::string_view buffId, bool flag) {
    if (buffs.empty()) {
        FindIcons();
    }
    for (const engine::Ref<BuffItemBehaviour>& ref : buffs) {
        if (BuffItemBehaviour* icon = ref.Get(); icon != nullptr && icon->IsBuffSupported(buffId)) {
            icon->Toggle(buffId, flag);
        }
    }
}

}  // namespace game
