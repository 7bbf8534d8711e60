#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/input/PointerTrigger.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIRect.h"

namespace engine {

UISystem::UISystem(World& world, RenderSystem& render) : world_(world), render_(render) {
    world_.AddSystem(this);
    render_.AddOverlaySource(this);
}

UISystem::~UISystem() {
    render_.RemoveOverlaySource(this);
    world_.RemoveSystem(this);
}

void UISystem::BuildOverlay(OverlayList& list, Vec2 screenSize) {
    canvases_.clear();
    world_.FindAll(canvases_);
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const UICanvas* a, const UICanvas* b) {
        return a->SortOrder() < b->SortOrder();
    });
    for (size_t i = 0; i < canvases_.size(); ++i) {
        UICanvas& canvas = *canvases_[i];
        canvas.SetScreenSize(screenSize);
        int order = kTriggerOrderBase + static_cast<int>(i) * kOrdersPerCanvas;
        Walk(*canvas.Owner(), list, canvas, order);
    }
}

// Components may not be added or removed during the walk (it runs in the render phase,
// after every behaviour's step), so it goes over them directly.
void UISystem::Walk(SceneObject& object, OverlayList& list, const UICanvas& canvas, int& order) {
    if (!object.IsActiveSelf()) {
        return;
    }
    if (UIRect* rect = object.FindComponent<UIRect>(); rect != nullptr && rect->IsEnabled()) {
        const Bounds2 screenRect = rect->ScreenRect();
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            Component* c = object.ComponentAt(i);
            if (!c->IsActiveAndEnabled()) {
                continue;
            }
            if (const auto* graphic = dynamic_cast<const UIGraphic*>(c)) {
                graphic->Emit(list, screenRect, canvas.Scale());
            } else if (auto* trigger = dynamic_cast<PointerTrigger*>(c)) {
                if (!trigger->HasArea()) {
                    rect->BindTriggers();  // added after the rectangle came to life
                }
                trigger->SetOrder(++order);
            }
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (object.Child(i)->FindComponent<UICanvas>() == nullptr) {
            Walk(*object.Child(i), list, canvas, order);
        }
    }
}

}  // namespace engine
