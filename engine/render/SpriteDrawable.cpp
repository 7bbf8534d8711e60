#include "engine/render/SpriteDrawable.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

// Unit circle points for the ellipse fan, computed once.
const std::array<Vec2, SpriteDrawable::kEllipseSegments>& CirclePoints() {
    static const auto points = [] {
        std::array<Vec2, SpriteDrawable::kEllipseSegments> p;
        for (int i = 0; i < SpriteDrawable::kEllipseSegments; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) /
                                static_cast<float>(SpriteDrawable::kEllipseSegments);
            p[i] = {std::cos(angle), std::sin(angle)};
        }
        return p;
    }();
    return points;
}

}  // namespace

Bounds2 SpriteDrawable::LocalBounds() const {
    if (!sprite_) {
        return {};
    }
    // The pivot sits on the node; a flip mirrors the shape about it.
    const Vec2 lo{-sprite_->pivot.x * sprite_->size.x, -sprite_->pivot.y * sprite_->size.y};
    const Vec2 hi = lo + sprite_->size;
    Bounds2 b;
    b.Enclose({flipX_ ? -lo.x : lo.x, flipY_ ? -lo.y : lo.y});
    b.Enclose({flipX_ ? -hi.x : hi.x, flipY_ ? -hi.y : hi.y});
    return b;
}

void SpriteDrawable::Emit(DrawList& list, const EmitContext& context) const {
    if (!sprite_ || sprite_->size.x == 0.0f || sprite_->size.y == 0.0f) {
        return;
    }
    const Affine2 map = context.toWorld.ScaledBy(flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f);
    const Color color = sprite_->color * context.tint;
    list.BeginTriangles(this, context.key);
    if (sprite_->shape == ShapeSprite::Shape::ELLIPSE) {
        EmitEllipse(list, map, color);
    } else {
        EmitRectangle(list, map, color);
    }
    list.EndTriangles();
}

void SpriteDrawable::EmitRectangle(DrawList& list, const Affine2& map, const Color& color) const {
    const Vec2 lo{-sprite_->pivot.x * sprite_->size.x, -sprite_->pivot.y * sprite_->size.y};
    const Vec2 hi = lo + sprite_->size;
    list.PushVertex(map.Apply(lo), color);
    list.PushVertex(map.Apply({hi.x, lo.y}), color);
    list.PushVertex(map.Apply(hi), color);
    list.PushVertex(map.Apply({lo.x, hi.y}), color);
    list.PushTriangle(0, 1, 2);
    list.PushTriangle(0, 2, 3);
}

void SpriteDrawable::EmitEllipse(DrawList& list, const Affine2& map, const Color& color) const {
    const Vec2 radius = sprite_->size * 0.5f;
    const Vec2 center{(0.5f - sprite_->pivot.x) * sprite_->size.x,
                      (0.5f - sprite_->pivot.y) * sprite_->size.y};
    list.PushVertex(map.Apply(center), color);
    for (const Vec2& p : CirclePoints()) {
        list.PushVertex(map.Apply({center.x + p.x * radius.x, center.y + p.y * radius.y}), color);
    }
    for (uint32_t i = 1; i <= kEllipseSegments; ++i) {
        list.PushTriangle(0, i, i % kEllipseSegments + 1);
    }
}

}  // namespace engine
