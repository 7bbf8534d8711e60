/*
 * Connects a camera component to its world's render system and turns its fields into an OrthoView.
 * Enabling asks that system to register the camera, and registration sets system_, which disabling
 * and destruction then use to find their way back. View() is computed afresh on each call, so a
 * moved node shows up without any cached state to invalidate.
 */
#include "engine/render/OrthoCamera.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/data/FieldList.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void OrthoCamera::DescribeFields(FieldList<OrthoCamera>& f) {
    f.Add("halfHeight", &OrthoCamera::halfHeight_)
        .Add("background", &OrthoCamera::background_)
        .Check([](const OrthoCamera& c) {
            // A NaN fails this comparison too, so it gets the message as well.
            if (c.halfHeight_ >= OrthoView::kMinHalfHeight) {
                return std::string();
            }
            return fmt::format("halfHeight must be at least {0}", OrthoView::kMinHalfHeight);
        });
}

OrthoCamera::~OrthoCamera() {
    // Unregister clears system_, so a camera that was already disabled skips this; one still
    // listed must leave here, or the system would keep a dangling pointer.
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

OrthoCamera* OrthoCamera::Main(const World& world) {
    RenderSystem* system = RenderSystem::Of(world);
    return system != nullptr ? system->MainCamera() : nullptr;
}

void OrthoCamera::SetHalfHeight(float halfHeight) {
    halfHeight_ = std::max(halfHeight, OrthoView::kMinHalfHeight);
}

OrthoView OrthoCamera::View() const {
    OrthoView view;
    view.center = Owner() != nullptr ? Owner()->WorldPosition().XY() : Vec2{};
    view.halfHeight = halfHeight_;
    view.viewportSize = viewportSize_;
    return view;
}

void OrthoCamera::OnEnabled() {
    World* world = OwnerWorld();
    if (RenderSystem* system = world != nullptr ? RenderSystem::Of(*world) : nullptr) {
        system->Register(*this);
    }
}

void OrthoCamera::OnDisabled() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

}  // namespace engine
