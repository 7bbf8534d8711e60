/*
 * Draws a posed skeleton as interface triangles. Emit takes the pose from the animator on the
 * owning object, has the geometry built with the inverse of that object's own placement so that
 * its position in the scene drops out, then scales and tints the vertices around a pivot in the
 * screen rectangle. A missing animator, a missing pose, a flattened placement or empty geometry
 * ends it before the list is touched.
 */
#include "engine/ui/UISkeletonGraphic.h"

#include <cmath>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/data/FieldList.h"
#include "engine/render/OverlayList.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// The map undoing the node's placement; false when it squashes the plane flat.
bool Undo(const Affine2& map, Affine2& out) {
    const float det = map.axisX.x * map.axisY.y - map.axisY.x * map.axisX.y;
    // Written as a negated test so that a NaN determinant fails as well as zero.
    if (!(std::fabs(det) > 0.0f) || !std::isfinite(det)) {
        return false;
    }
    const Vec2 ix{map.axisY.y / det, -map.axisX.y / det};
    const Vec2 iy{-map.axisY.x / det, map.axisX.x / det};
    out = {-(ix * map.origin.x + iy * map.origin.y), ix, iy};
    return true;
}

}  // namespace

void UISkeletonGraphic::DescribeFields(FieldList<UISkeletonGraphic>& f) {
    f.Inherit<UIGraphic>()
        .Add("unitScale", &UISkeletonGraphic::unitScale_)
        .Add("pivot", &UISkeletonGraphic::pivot_);
}

void UISkeletonGraphic::Emit(OverlayList& list, const Bounds2& screenRect, float scale) const {
    const SkeletonAnimator* animator =
        Owner() != nullptr ? Owner()->FindComponent<SkeletonAnimator>() : nullptr;
    Affine2 worldToNode;
    if (animator == nullptr || animator->Pose() == nullptr ||
        !Undo(Owner()->PlaneMap(), worldToNode)) {
        return;
    }
    geometry_.Build(*animator->Pose(), {}, worldToNode);
    if (geometry_.Indices().empty()) {
        return;
    }
    const Vec2 size = screenRect.Size();
    const Vec2 origin{screenRect.min.x + pivot_.x * size.x, screenRect.min.y + pivot_.y * size.y};
    // With unitScale 100 and a canvas scale of 0.5, a vertex at y = 2 lands 100 above the pivot
    // point, which by default is the middle of the rectangle's min-y edge.
    const float unit = unitScale_ * scale;
    const Color tint = GetColor();
    list.BeginTriangles();
    const auto& vertices = geometry_.Vertices();
    OverlayVertex* out = list.AppendVertices(static_cast<uint32_t>(vertices.size()));
    for (size_t i = 0; i < vertices.size(); ++i) {
        out[i] = {origin + vertices[i].position * unit, vertices[i].color * tint, {}};
    }
    const auto& indices = geometry_.Indices();
    uint32_t* idx = list.AppendIndices(static_cast<uint32_t>(indices.size()));
    for (size_t i = 0; i < indices.size(); ++i) {
        idx[i] = indices[i];
    }
}

}  // namespace engine
