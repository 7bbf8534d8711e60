#pragma once

#include "engine/anim/SkeletonGeometry.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

// A skeleton drawn on the canvas (the selection screen's hero): the pose of the skeleton
// animator on the same object, its origin on the rectangle's pivot, `unitScale` reference
// units to one skeleton unit, tinted by the graphic's colour. Without an animator or a pose it
// draws nothing.
class UISkeletonGraphic : public UIGraphic {
public:
    // Data fields: the graphic's, "unitScale", "pivot" (0..1 of the rectangle).
    static void DescribeFields(FieldList<UISkeletonGraphic>& f);

    float UnitScale() const { return unitScale_; }
    void SetUnitScale(float scale) { unitScale_ = scale; }

    void Emit(OverlayList& list, const Bounds2& screenRect, float scale) const override;

private:
    float unitScale_ = 100.0f;
    Vec2 pivot_{0.5f, 0.0f};
    // Rebuilt from the pose every drawn frame; kept to reuse its storage.
    mutable SkeletonGeometry geometry_;
};

}  // namespace engine
