#include "game/effects/DepthBehaviour.h"

#include "engine/data/FieldList.h"
#include "game/effects/DepthSorting.h"

namespace game {

void DepthBehaviour::DescribeFields(engine::FieldList<DepthBehaviour>& f) {
    f.Add("depthType", &DepthBehaviour::type);
}

void DepthBehaviour::UpdateDepth() {
    DepthSorting::UpdateDepth(*Owner(), translation_.Get());
}

// The first update runs before the "Translation" child is looked up, so it measures from the
// ground point.
void DepthBehaviour::Construct() {
    BehaviourBase::Construct();
    if (type == TYPE::STATIC) {
        UpdateDepth();
    }
    translation_ = Owner()->FindChild("Translation");
}

void DepthBehaviour::OnEnabled() {
    if (type == TYPE::STATIC) {
        UpdateDepth();
    }
}

void DepthBehaviour::Tick() {
    if (type == TYPE::DYNAMIC) {
        UpdateDepth();
    }
}

}  // namespace game
