#pragma once

#include <array>
#include <memory>

#include "engine/data/EnumMember.h"
#include "engine/render/ShapeSprite.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

// A picture filling its rectangle: the sprite's art in the sprite's colour times the image's
// colour. A sprite whose name names an interface picture (assets/ui/NAME.svg) is drawn as that
// picture, rasterized at the size it covers on the screen; one without a name, or no sprite
// at all, is a flat rectangle or ellipse. The fill cuts the picture for bars and cooldown
// masks: HORIZONTAL keeps the left share, VERTICAL the bottom share, RADIAL a clockwise sweep
// from twelve o'clock.
class UIImage : public UIGraphic {
public:
    enum class FillMethod { NONE, HORIZONTAL, VERTICAL, RADIAL };
    // Points of the outline of an ellipse or of a full radial sweep.
    static constexpr int kRoundSegments = 32;

    // Data fields: the graphic's, "sprite" (a sprite record or null), "fillMethod",
    // "fillAmount" (0..1).
    static void DescribeFields(FieldList<UIImage>& f);

    const std::shared_ptr<const ShapeSprite>& Sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const ShapeSprite> sprite) { sprite_ = std::move(sprite); }
    FillMethod Fill() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    float FillAmount() const { return fillAmount_; }
    // Held within 0..1.
    void SetFillAmount(float amount);

    void Emit(OverlayList& list, const Bounds2& screenRect, float scale) const override;

private:
    bool IsRound() const { return sprite_ && sprite_->shape == ShapeSprite::Shape::ELLIPSE; }
    void EmitSweep(OverlayList& list, const Bounds2& rect, const Color& color) const;
    void EmitCut(OverlayList& list, const Bounds2& rect, const Color& color) const;

    std::shared_ptr<const ShapeSprite> sprite_;
    FillMethod fillMethod_ = FillMethod::NONE;
    float fillAmount_ = 1.0f;
};

constexpr std::array<EnumMember<UIImage::FillMethod>, 4> EnumMembers(UIImage::FillMethod) {
    using F = UIImage::FillMethod;
    return {{{"NONE", F::NONE},
             {"HORIZONTAL", F::HORIZONTAL},
             {"VERTICAL", F::VERTICAL},
             {"RADIAL", F::RADIAL}}};
}

}  // namespace engine
