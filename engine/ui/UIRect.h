#pragma once

#include "engine/math/Bounds2.h"
#include "engine/math/Vec2.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class FieldList;
class SceneObject;
class UICanvas;

// A rectangle of the interface, placed inside its parent's rectangle (or the canvas's
// reference area when the parent is the canvas). The anchors are fractions of the parent:
// equal anchors pin a point, different ones stretch the rectangle with the parent. The size
// adds to the anchored span (it is the whole size when the anchors are equal); the pivot is the
// rectangle's own reference point (0..1), and the anchored position moves that pivot away
// from the anchor point. Local coordinates count from the pivot in reference units.
//
// Pointer triggers on the same object take their hit area from the rectangle, so presses on
// the interface reach them before the world.
class UIRect final : public Component {
public:
    // Data fields: "anchorMin", "anchorMax", "pivot", "size", "anchoredPosition".
    static void DescribeFields(FieldList<UIRect>& f);

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }
    // The size added to the anchored span (the size itself for pinned anchors).
    Vec2 SizeDelta() const { return size_; }
    void SetSizeDelta(Vec2 size) { size_ = size; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 position) { anchoredPosition_ = position; }

    // The nearest canvas up the parent chain, or null.
    UICanvas* Canvas() const;
    // The rectangle in reference units of its canvas (origin at the canvas's bottom-left).
    Bounds2 CanvasRect() const;
    // The rectangle for a given parent rectangle (reference units); a layout pass that walks
    // down the tree passes each parent's rectangle instead of looking it up.
    Bounds2 CanvasRectWithin(const Bounds2& parent) const;
    // Its size in reference units.
    Vec2 Size() const { return CanvasRect().Size(); }
    // The rectangle on the screen; empty without a canvas.
    Bounds2 ScreenRect() const;
    bool Contains(Vec2 screenPoint) const;

    // A screen point in local coordinates (reference units from the pivot); false without a
    // canvas or on a degenerate screen.
    bool ScreenToLocal(Vec2 screenPoint, Vec2& local) const;
    Vec2 LocalToScreen(Vec2 local) const;

    // Gives every pointer trigger on this object this rectangle as its hit area; done when
    // the rectangle comes to life, and again by code that adds a trigger later.
    void BindTriggers();

protected:
    void OnEnabled() override;

private:
    // The parent's rectangle and the canvas, looked up once per parent node: a rectangle
    // moved under another parent, or whose parent's rectangle is gone, looks them up again.
    void Resolve() const;
    Bounds2 ParentCanvasRect() const;
    Vec2 PivotPoint(const Bounds2& rect) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 size_{100.0f, 100.0f};
    Vec2 anchoredPosition_;
    mutable const SceneObject* resolvedFor_ = nullptr;
    mutable Ref<UIRect> parentRect_;
    mutable Ref<UICanvas> canvas_;
    mutable bool parentIsRect_ = false;
};

}  // namespace engine
