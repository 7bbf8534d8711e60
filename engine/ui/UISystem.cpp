#include "engine/ui/UISystem.h"

#include <algorithm>
#include <utility>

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
    std::vector<UICanvas*> present;  // active before this system existed
    world_.FindAll(present);
    for (UICanvas* canvas : present) {
        Register(*canvas);
    }
}

UISystem::~UISystem() {
    for (UICanvas* canvas : canvases_) {
        canvas->system_ = nullptr;
    }
    render_.RemoveOverlaySource(this);
    world_.RemoveSystem(this);
}

void UISystem::Register(UICanvas& canvas) {
    if (canvas.system_ != nullptr) {
        return;
    }
    canvas.system_ = this;
    canvases_.push_back(&canvas);
}

void UISystem::Unregister(UICanvas& canvas) {
    if (canvas.system_ == this) {
        std::erase(canvases_, &canvas);
        canvas.system_ = nullptr;
    }
}

// Sort orders may change at any time; an insertion sort of a handful of canvases keeps them
// in order without the buffer a stable sort would allocate.
void UISystem::BuildOverlay(OverlayList& list, Vec2 screenSize) {
    for (size_t i = 1; i < canvases_.size(); ++i) {
        for (size_t j = i; j > 0 && canvases_[j]->SortOrder() < canvases_[j - 1]->SortOrder();
             --j) {
            std::swap(canvases_[j], canvases_[j - 1]);
        }
    }
    for (size_t i = 0; i < canvases_.size(); ++i) {
        UICanvas& canvas = *canvases_[i];
        canvas.SetScreenSize(screenSize);
        int order = kTriggerOrderBase + static_cast<int>(i) * kOrdersPerCanvas;
        const Bounds2 area = Bounds2::FromMinMax({0, 0}, canvas.ReferenceResolution());
        Walk(*canvas.Owner(), area, list, canvas, order, true);
    }
}

// Components may not be added or removed during the walk (it runs in the render phase,
// after every behaviour's step), so it goes over them directly. Each object's rectangle is
// placed in its parent's, handed down the walk. The walk runs over every interface object each
// drawn frame, so it asks for components by exact type (rectangles and canvases have no
// subclasses), which costs a comparison where a cast climbs the class tree; the canvas at the
// root lays out only its children, and a child with a canvas of its own is walked by its canvas.
void UISystem::Walk(SceneObject& object, const Bounds2& parentRect, OverlayList& list,
                    const UICanvas& canvas, int& order, bool isCanvasRoot) {
    if (!object.IsActiveSelf()) {
        return;
    }
    Bounds2 rect = parentRect;
    UIRect* ui = object.FindExactComponent<UIRect>();
    if (ui != nullptr && ui->IsEnabled() && !isCanvasRoot) {
        rect = ui->CanvasRectWithin(parentRect);
        EmitComponents(object, *ui, rect, list, canvas, order);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject* child = object.Child(i);
        if (child->FindExactComponent<UICanvas>() == nullptr) {
            Walk(*child, rect, list, canvas, order, false);
        }
    }
}

void UISystem::EmitComponents(SceneObject& object, UIRect& ui, const Bounds2& rect,
                              OverlayList& list, const UICanvas& canvas, int& order) {
    const Bounds2 screenRect =
        Bounds2::FromMinMax(canvas.CanvasToScreen(rect.min), canvas.CanvasToScreen(rect.max));
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (c == &ui || !c->IsActiveAndEnabled()) {
            continue;
        }
        if (const auto* graphic = dynamic_cast<const UIGraphic*>(c)) {
            graphic->Emit(list, screenRect, canvas.Scale());
        } else if (auto* trigger = dynamic_cast<PointerTrigger*>(c)) {
            if (!trigger->HasArea()) {
                ui.BindTriggers();  // added after the rectangle came to life
            }
            trigger->SetOrder(++order);
        }
    }
}

}  // namespace engine
