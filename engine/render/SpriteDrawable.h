#pragma once

#include <memory>

#include "engine/render/Drawable.h"
#include "engine/render/ShapeSprite.h"

namespace engine {

// Draws one sprite on its node: the sprite's shape at its size and pivot, in the sprite's
// colour times the drawable's tint and material, optionally mirrored about the node on x or y.
// Without a sprite it draws nothing.
class SpriteDrawable : public Drawable {
public:
    // Segments of the polygon that stands in for an ellipse.
    static constexpr int kEllipseSegments = 32;

    // Data fields: the drawable's, "sprite" (a sprite record or null), "flipX", "flipY".
    static void DescribeFields(FieldList<SpriteDrawable>& f);

    const std::shared_ptr<const ShapeSprite>& Sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const ShapeSprite> sprite) { sprite_ = std::move(sprite); }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

protected:
    void Emit(DrawList& list, const EmitContext& context) const override;
    Bounds2 LocalBounds() const override;
    // A sprite's box is known from its size and pivot alone, so sprites outside the view are
    // culled.
    bool KnownLocalBounds(Bounds2& out) const override;

private:
    void EmitRectangle(DrawList& list, const Affine2& map, PackedColor color) const;
    void EmitEllipse(DrawList& list, const Affine2& map, PackedColor color) const;

    std::shared_ptr<const ShapeSprite> sprite_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
