/*
 * Maps between screen points and the reference area, and lists the canvas with the world's
 * interface system when it is enabled.
 */
#include "engine/ui/UICanvas.h"

#include <algorithm>

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

void UICanvas::DescribeFields(FieldList<UICanvas>& f) {
    f.Add("referenceResolution", &UICanvas::reference_)
        .Add("sortOrder", &UICanvas::sortOrder_)
        .Check([](const UICanvas& c) {
            return c.reference_.x > 0.0f && c.reference_.y > 0.0f
                       ? ""
                       : "referenceResolution must be positive on both axes";
        });
}

UICanvas::~UICanvas() {
    OnDisabled();
}

void UICanvas::OnEnabled() {
    World* world = OwnerWorld();
    if (UISystem* system = world != nullptr ? world->FindSystem<UISystem>() : nullptr) {
        system->Register(*this);
    }
}

void UICanvas::OnDisabled() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

float UICanvas::Scale() const {
    // Guards the divisions below: SetReferenceResolution takes any size, and only the data check
    // refuses zero or negative ones.
    if (reference_.x <= 0.0f || reference_.y <= 0.0f) {
        return 0.0f;
    }
    return std::max(0.0f, std::min(screen_.x / reference_.x, screen_.y / reference_.y));
}

Vec2 UICanvas::Origin() const {
    // Half of the space left over goes on each side: a 1600 x 720 screen with a 1280 x 720
    // reference has scale 1 and origin (160, 0).
    return (screen_ - reference_ * Scale()) * 0.5f;
}

bool UICanvas::ScreenToCanvas(Vec2 screenPoint, Vec2& canvasPoint) const {
    const float scale = Scale();
    if (scale <= 0.0f) {
        return false;
    }
    canvasPoint = (screenPoint - Origin()) * (1.0f / scale);
    return true;
}

}  // namespace engine
