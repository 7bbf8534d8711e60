/*
 * Works out where an interface rectangle lies, in canvas units and on the screen. The parent
 * rectangle and the canvas are cached and checked by Resolve before use, but positions are not:
 * each query climbs to the reference area and computes back down from there. Screen conversions
 * then go through the canvas's scale and origin. On enabling, the rectangle also becomes the hit
 * area of the pointer triggers on its object.
 */
#include "engine/ui/UIRect.h"

#include <vector>

#include "engine/data/FieldList.h"
#include "engine/input/PointerTrigger.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

Vec2 Times(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

void UIRect::DescribeFields(FieldList<UIRect>& f) {
    f.Add("anchorMin", &UIRect::anchorMin_)
        .Add("anchorMax", &UIRect::anchorMax_)
        .Add("pivot", &UIRect::pivot_)
        .Add("size", &UIRect::size_)
        .Add("anchoredPosition", &UIRect::anchoredPosition_);
}

void UIRect::Resolve() const {
    const SceneObject* parent = Owner() != nullptr ? Owner()->Parent() : nullptr;
    // parentIsRect_ tells a parent rectangle that has died from a parent that never had one, since
    // the reference is empty in both cases. With neither a parent rectangle nor a canvas found,
    // the lookup repeats on each call until one turns up.
    const bool stale = parentIsRect_ ? !parentRect_.IsAlive() : !canvas_.IsAlive();
    if (parent == resolvedFor_ && Owner() != nullptr && !stale) {
        return;
    }
    resolvedFor_ = parent;
    parentRect_ = nullptr;
    canvas_ = nullptr;
    parentIsRect_ = false;
    // The search starts at the rectangle's own object, so a canvas on that object counts as well.
    for (SceneObject* node = Owner(); node != nullptr; node = node->Parent()) {
        if (auto* canvas = node->FindComponent<UICanvas>()) {
            canvas_ = canvas;
            break;
        }
    }
    // A parent that carries a canvas is not used as a rectangle, even if it has one; the reference
    // area takes its place.
    if (parent != nullptr && parent->FindComponent<UICanvas>() == nullptr) {
        parentRect_ = parent->FindComponent<UIRect>();
        parentIsRect_ = parentRect_.IsAlive();
    }
}

UICanvas* UIRect::Canvas() const {
    Resolve();
    return canvas_.Get();
}

Bounds2 UIRect::ParentCanvasRect() const {
    Resolve();
    if (const UIRect* parent = parentIsRect_ ? parentRect_.Get() : nullptr) {
        return parent->CanvasRect();
    }
    const UICanvas* canvas = canvas_.Get();
    const Vec2 reference = canvas != nullptr ? canvas->ReferenceResolution() : Vec2{};
    return Bounds2::FromMinMax({0.0f, 0.0f}, reference);
}

// Walks up the parents each time: interface trees are shallow and a rectangle moved by code
// is right at once, with no layout pass to wait for.
Bounds2 UIRect::CanvasRect() const {
    return CanvasRectWithin(ParentCanvasRect());
}

Bounds2 UIRect::CanvasRectWithin(const Bounds2& parent) const {
    const Vec2 parentSize = parent.max - parent.min;
    const Vec2 lo = parent.min + Times(anchorMin_, parentSize);
    const Vec2 hi = parent.min + Times(anchorMax_, parentSize);
    // Along x, a parent from 0 to 400 with anchors 0.25 and 0.75 and a size of -20 gives lo 100,
    // hi 300 and a width of 180. A pivot of 0.5 puts the anchor point at 200, so with no offset
    // the rectangle runs from 110 to 290.
    const Vec2 size = hi - lo + size_;
    const Vec2 anchorPoint = lo + Times(hi - lo, pivot_);
    const Vec2 min = anchorPoint + anchoredPosition_ - Times(size, pivot_);
    return Bounds2::FromMinMax(min, min + size);
}

Bounds2 UIRect::ScreenRect() const {
    const UICanvas* canvas = Canvas();
    if (canvas == nullptr) {
        return {};
    }
    const Bounds2 rect = CanvasRect();
    return Bounds2::FromMinMax(canvas->CanvasToScreen(rect.min), canvas->CanvasToScreen(rect.max));
}

bool UIRect::Contains(Vec2 screenPoint) const {
    return ScreenRect().Contains(screenPoint);
}

Vec2 UIRect::PivotPoint(const Bounds2& rect) const {
    return rect.min + Times(rect.max - rect.min, pivot_);
}

bool UIRect::ScreenToLocal(Vec2 screenPoint, Vec2& local) const {
    const UICanvas* canvas = Canvas();
    Vec2 canvasPoint;
    if (canvas == nullptr || !canvas->ScreenToCanvas(screenPoint, canvasPoint)) {
        return false;
    }
    local = canvasPoint - PivotPoint(CanvasRect());
    return true;
}

Vec2 UIRect::LocalToScreen(Vec2 local) const {
    const UICanvas* canvas = Canvas();
    if (canvas == nullptr) {
        return local;
    }
    return canvas->CanvasToScreen(PivotPoint(CanvasRect()) + local);
}

void UIRect::BindTriggers() {
    if (Owner() == nullptr) {
        return;
    }
    std::vector<PointerTrigger*> triggers;
    Owner()->FindComponents(triggers);
    for (PointerTrigger* trigger : triggers) {
        // The test captures a Ref instead of a bare pointer, so a trigger that outlives the
        // rectangle gets a miss.
        trigger->SetHitTest([rect = Ref<UIRect>(this)](Vec2 p) {
            const UIRect* r = rect.Get();
            return r != nullptr && r->IsActiveAndEnabled() && r->Contains(p);
        });
        // Only lower orders are raised, so binding again keeps an order set above the base.
        if (trigger->Order() < UISystem::kTriggerOrderBase) {
            trigger->SetOrder(UISystem::kTriggerOrderBase);
        }
    }
}

void UIRect::OnEnabled() {
    BindTriggers();
}

}  // namespace engine
