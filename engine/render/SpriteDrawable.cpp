/*
 * Turns a sprite into triangles: Emit folds the flips into the node's transform, works out one
 * packed colour and opens a batch that EmitRectangle or EmitEllipse fills. Both place their
 * vertices relative to the pivot, which is the local origin, and map each one through that
 * transform. LocalBounds repeats the same pivot arithmetic, so a change to one must be made in the
 * others. The circle points and fan indices are built on first use and shared by all sprites.
 */
#include "engine/render/SpriteDrawable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "engine/data/FieldList.h"

namespace engine {

namespace {

// Unit circle points for the ellipse fan, computed once.
const std::array<Vec2, SpriteDrawable::kEllipseSegments>& CirclePoints() {
    static const auto points = [] {
        std::array<Vec2, SpriteDrawable::kEllipseSegments> p;
        for (int i = 0; i < SpriteDrawable::kEllipseSegments; ++i) {
            // Point i lies i / 32 of a turn round, so point 8 is about (0, 1). Point 31 stops one
            // step short of the start; the fan's indices close that gap.
            const float angle = 6.2831853f * static_cast<float>(i) /
                                static_cast<float>(SpriteDrawable::kEllipseSegments);
            p[i] = {std::cos(angle), std::sin(angle)};
        }
        return p;
    }();
    return points;
}

// The fan's triangles, the same for every ellipse: centre, rim point, next rim point.
const std::array<uint32_t, 3 * SpriteDrawable::kEllipseSegments>& FanIndices() {
    static const auto indices = [] {
        std::array<uint32_t, 3 * SpriteDrawable::kEllipseSegments> fan;
        for (uint32_t i = 1; i <= SpriteDrawable::kEllipseSegments; ++i) {
            fan[3 * (i - 1)] = 0;
            fan[3 * (i - 1) + 1] = i;
            // Vertex 0 is the centre, so the rim is numbered 1 to 32. The modulo wraps the last
            // triangle: i = 31 is followed by 32, and i = 32 by 1.
            fan[3 * (i - 1) + 2] = i % SpriteDrawable::kEllipseSegments + 1;
        }
        return fan;
    }();
    return indices;
}

}  // namespace

void SpriteDrawable::DescribeFields(FieldList<SpriteDrawable>& f) {
    f.Inherit<Drawable>()
        .Add("sprite", &SpriteDrawable::sprite_)
        .Add("flipX", &SpriteDrawable::flipX_)
        .Add("flipY", &SpriteDrawable::flipY_)
        .Check([](const SpriteDrawable& d) {
            const ShapeSprite* sprite = d.sprite_.get();
            // Zero is allowed in either direction, since Emit draws nothing for such a sprite.
            const bool negative = sprite != nullptr && (sprite->size.x < 0 || sprite->size.y < 0);
            return negative ? "the sprite's size must not be negative" : "";
        });
}

Bounds2 SpriteDrawable::LocalBounds() const {
    if (!sprite_) {
        return {};
    }
    // The pivot sits on the node; a flip mirrors the shape about it.
    const Vec2 lo{-sprite_->pivot.x * sprite_->size.x, -sprite_->pivot.y * sprite_->size.y};
    const Vec2 hi = lo + sprite_->size;
    Bounds2 b;
    // A flip can swap which corner is the smaller, so both are enclosed rather than taken as
    // minimum and maximum. With width 2 and pivot 0.25, x runs from -0.5 to 1.5; flipped, the
    // corners become 0.5 and -1.5 and the box spans -1.5 to 0.5.
    b.Enclose({flipX_ ? -lo.x : lo.x, flipY_ ? -lo.y : lo.y});
    b.Enclose({flipX_ ? -hi.x : hi.x, flipY_ ? -hi.y : hi.y});
    return b;
}

bool SpriteDrawable::KnownLocalBounds(Bounds2& out) const {
    out = LocalBounds();
    return true;
}

void SpriteDrawable::Emit(DrawList& list, const EmitContext& context) const {
    if (!sprite_ || sprite_->size.x == 0.0f || sprite_->size.y == 0.0f) {
        return;
    }
    // With the flips in the map, the shape methods need not know of them. One flip alone reverses
    // the triangles' winding; both together keep it.
    const Affine2 map = context.toWorld.ScaledBy(flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f);
    const PackedColor color(sprite_->color * context.tint);
    list.BeginTriangles(this, context.key);
    if (sprite_->shape == ShapeSprite::Shape::ELLIPSE) {
        EmitEllipse(list, map, color);
    } else {
        EmitRectangle(list, map, color);
    }
    list.EndTriangles();
}

void SpriteDrawable::EmitRectangle(DrawList& list, const Affine2& map,
                                   PackedColor color) const {
    const Vec2 lo{-sprite_->pivot.x * sprite_->size.x, -sprite_->pivot.y * sprite_->size.y};
    const Vec2 hi = lo + sprite_->size;
    // The corners go round the rectangle in order, which lets the two triangles share the diagonal
    // from 0 to 2 and wind the same way.
    DrawVertex* v = list.AppendVertices(4);
    v[0] = {map.Apply(lo), color};
    v[1] = {map.Apply({hi.x, lo.y}), color};
    v[2] = {map.Apply(hi), color};
    v[3] = {map.Apply({lo.x, hi.y}), color};
    static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    std::copy(std::begin(kQuad), std::end(kQuad), list.AppendIndices(6));
}

void SpriteDrawable::EmitEllipse(DrawList& list, const Affine2& map, PackedColor color) const {
    // A fan around the centre: vertex 0, then the rim.
    const Vec2 radius = sprite_->size * 0.5f;
    // A pivot of (0.5, 0.5) puts the centre on the node; a pivot of (0, 0) with size (2, 1) puts
    // it at (1, 0.5).
    const Vec2 center{(0.5f - sprite_->pivot.x) * sprite_->size.x,
                      (0.5f - sprite_->pivot.y) * sprite_->size.y};
    DrawVertex* v = list.AppendVertices(kEllipseSegments + 1);
    *v++ = {map.Apply(center), color};
    // Circle point i becomes vertex i + 1, the numbering FanIndices relies on.
    for (const Vec2& p : CirclePoints()) {
        *v++ = {map.Apply({center.x + p.x * radius.x, center.y + p.y * radius.y}), color};
    }
    // Every ellipse of a frame draws the one copy of the fan's indices in the list.
    static DrawList::SharedIndices share;
    list.UseSharedIndices(FanIndices(), share);
}

}  // namespace engine
