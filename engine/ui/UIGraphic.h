#pragma once

#include "engine/math/Bounds2.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class FieldList;
class OverlayList;
class UICanvas;
class UIRect;

// The base of everything the interface draws in a rectangle: images, texts, skeletons. It
// draws in the rectangle of its own object, in its colour, while it is active; the interface
// system asks it in tree order, so children draw over their parents.
class UIGraphic : public Component {
public:
    // Data fields: "color".
    static void DescribeFields(FieldList<UIGraphic>& f);

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

    // Adds this graphic's items for a rectangle given in screen points; `scale` is the
    // canvas's screen points per reference unit.
    virtual void Emit(OverlayList& list, const Bounds2& screenRect, float scale) const = 0;

protected:
    UIGraphic() = default;

private:
    Color color_ = Color::White();
};

}  // namespace engine
