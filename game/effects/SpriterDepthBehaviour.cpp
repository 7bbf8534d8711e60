#include "game/effects/SpriterDepthBehaviour.h"

#include "engine/data/FieldList.h"
#include "game/effects/DepthSorting.h"

namespace game {

void SpriterDepthBehaviour::DescribeFields(engine::FieldList<SpriterDepthBehaviour>& f) {
    f.Add("depthType", &SpriterDepthBehaviour::type);
}

void SpriterDepthBehaviour::UpdateDepth() {
    DepthSorting::UpdateDepth(*Owner(), translation_.Get());
}

// The first update runs before the "Translation" child is looked up, so it measures from the
// ground point.
void SpriterDepthBehaviour::Construct() {
    BehaviourBase::Construct();
    if (type == TYPE::STATIC) {
        UpdateDepth();
    }
    translation_ = Owner()->FindChild("Translation");
}

void SpriterDepthBehaviour::OnEnabled() {
    if (type == TYPE::STATIC) {
        UpdateDepth();
    }
}

void SpriterDepthBehaviour::Tick() {
    if (type == TYPE::DYNAMIC) {
        UpdateDepth();
    }
}

}  // namespace game
