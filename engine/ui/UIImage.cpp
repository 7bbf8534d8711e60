/*
 * Turns an image into triangles on the overlay list. Emit opens a textured or a flat batch and
 * then picks the shape: a partial radial fill becomes a fan swept from the top, the rest a quad or
 * an ellipse fan. The batch must be begun before either path appends its vertices and indices.
 * Texture coordinates are taken from the whole rectangle, so a partial fill shows part of the
 * picture instead of squeezing all of it in.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "engine/data/FieldList.h"
#include "engine/render/OverlayList.h"

namespace engine {

namespace {

// Texture v runs down while y runs up, so the bottom edge gets v = 1 and the top edge 0. A side of
// no length gives 0 instead of a division by zero.
OverlayVertex VertexAt(Vec2 p, const Bounds2& rect, const Color& color) {
    const Vec2 size = rect.Size();
    const float u = size.x > 0.0f ? (p.x - rect.min.x) / size.x : 0.0f;
    const float v = size.y > 0.0f ? 1.0f - (p.y - rect.min.y) / size.y : 0.0f;
    return {p, color, {u, v}};
}

// Where a ray from the centre at `angle` (radians, clockwise from straight up) leaves the
// rectangle or its inscribed ellipse.
Vec2 OutlinePoint(const Bounds2& rect, float angle, bool round) {
    const Vec2 c = rect.Center();
    const Vec2 e = rect.Extents();
    const Vec2 dir{std::sin(angle), std::cos(angle)};
    if (round) {
        return {c.x + dir.x * e.x, c.y + dir.y * e.y};
    }
    // These are the distances along the ray to the side walls and to the top or bottom; the nearer
    // one is where it leaves. A ray nearly parallel to a pair of sides gets infinity for them, so
    // the other pair decides. With extents 50 x 20 at 45 degrees, tx is about 70.7 and ty about
    // 28.3, so the ray leaves at (20, 20) from the centre.
    const float tx = std::abs(dir.x) > 1e-6f ? e.x / std::abs(dir.x) : INFINITY;
    const float ty = std::abs(dir.y) > 1e-6f ? e.y / std::abs(dir.y) : INFINITY;
    const float t = std::min(tx, ty);
    return {c.x + dir.x * t, c.y + dir.y * t};
}

// A fan around the first vertex, closing on the last.
void AppendFan(OverlayList& list, uint32_t outlineCount) {
    // Vertex 0 is the centre and the outline takes 1 to outlineCount, which makes outlineCount - 1
    // triangles. The count must be at least 1, or the unsigned subtraction wraps.
    uint32_t* idx = list.AppendIndices(3 * (outlineCount - 1));
    for (uint32_t i = 0; i + 1 < outlineCount; ++i) {
        idx[3 * i] = 0;
        idx[3 * i + 1] = i + 1;
        idx[3 * i + 2] = i + 2;
    }
}

}  // namespace

void UIImage::DescribeFields(FieldList<UIImage>& f) {
    f.Inherit<UIGraphic>()
        .Add("sprite", &UIImage::sprite_)
        .Add("fillMethod", &UIImage::fillMethod_)
        .Add("fillAmount", &UIImage::fillAmount_)
        .Check([](const UIImage& i) {
            return i.fillAmount_ >= 0.0f && i.fillAmount_ <= 1.0f
                       ? ""
                       : "fillAmount must lie between 0 and 1";
        });
}

void UIImage::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void UIImage::Emit(OverlayList& list, const Bounds2& screenRect, float /*scale*/) const {
    // Leaving before BeginTriangles means no batch is opened that would get no vertices.
    if (screenRect.IsEmpty() || (fillMethod_ != FillMethod::NONE && fillAmount_ <= 0.0f)) {
        return;
    }
    const Color color = GetColor() * (sprite_ ? sprite_->color : Color::White());
    if (sprite_ && !sprite_->name.empty()) {
        list.BeginTriangles(sprite_->name, screenRect.Size());
    } else {
        list.BeginTriangles();
    }
    // A full radial fill needs no sweep and goes through EmitCut, where a rectangle costs only
    // four vertices.
    if (fillMethod_ == FillMethod::RADIAL && fillAmount_ < 1.0f) {
        EmitSweep(list, screenRect, color);
    } else {
        EmitCut(list, screenRect, color);
    }
}

void UIImage::EmitSweep(OverlayList& list, const Bounds2& rect, const Color& color) const {
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
    // The step count grows with the sweep, so the spacing stays near that of a full outline: a
    // fill of 0.25 gives 8 steps of 11.25 degrees.
    const int steps = std::max(1, static_cast<int>(std::ceil(fillAmount_ * kRoundSegments)));
    const float sweep = fillAmount_ * kTurn;
    // Outline angles in order; a rectangle's corners passed by the sweep are outline points
    // too, or the straight cut between two neighbours would shave them off.
    std::array<float, kRoundSegments + 6> angles{};
    // At most 33 step angles and 4 extra ones are stored, which fits the 38 places.
    size_t count = 0;
    for (int i = 0; i <= steps; ++i) {
        angles[count++] = sweep * static_cast<float>(i) / static_cast<float>(steps);
    }
    if (!IsRound()) {
        for (float corner : {0.125f, 0.375f, 0.625f, 0.875f}) {
            if (corner * kTurn < sweep) {
                angles[count++] = corner * kTurn;
            }
        }
        // The extra angles were put after the steps, but the fan joins neighbours in the array, so
        // they must be in order.
        std::sort(angles.begin(), angles.begin() + static_cast<std::ptrdiff_t>(count));
    }
    OverlayVertex* v = list.AppendVertices(static_cast<uint32_t>(count + 1));
    v[0] = VertexAt(rect.Center(), rect, color);
    for (size_t i = 0; i < count; ++i) {
        v[i + 1] = VertexAt(OutlinePoint(rect, angles[i], IsRound()), rect, color);
    }
    AppendFan(list, static_cast<uint32_t>(count));
}

void UIImage::EmitCut(OverlayList& list, const Bounds2& rect, const Color& color) const {
    Bounds2 kept = rect;
    if (fillMethod_ == FillMethod::HORIZONTAL) {
        // A rectangle starting at x = 100 and 200 wide keeps x up to 150 at a fill of 0.25.
        kept.max.x = rect.min.x + rect.Size().x * fillAmount_;
    } else if (fillMethod_ == FillMethod::VERTICAL) {
        kept.max.y = rect.min.y + rect.Size().y * fillAmount_;
    }
    if (!IsRound()) {
        OverlayVertex* v = list.AppendVertices(4);
        v[0] = VertexAt({kept.min.x, kept.min.y}, rect, color);
        v[1] = VertexAt({kept.max.x, kept.min.y}, rect, color);
        v[2] = VertexAt({kept.max.x, kept.max.y}, rect, color);
        v[3] = VertexAt({kept.min.x, kept.max.y}, rect, color);
        uint32_t* idx = list.AppendIndices(6);
        const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
        std::copy(quad, quad + 6, idx);
        return;
    }
    OverlayVertex* v = list.AppendVertices(kRoundSegments + 2);
    v[0] = VertexAt(rect.Center(), rect, color);
    // The end is inclusive: the last point repeats the first after a full turn, so the fan closes
    // without an index that wraps round.
    for (int i = 0; i <= kRoundSegments; ++i) {
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kRoundSegments;
        Vec2 p = OutlinePoint(rect, angle, true);
        p.x = std::min(p.x, kept.max.x);
        p.y = std::min(p.y, kept.max.y);
        v[i + 1] = VertexAt(p, rect, color);
    }
    AppendFan(list, kRoundSegments + 1);
}

}  // namespace engine
