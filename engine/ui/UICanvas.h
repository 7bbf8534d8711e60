#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class FieldList;
class UISystem;

// The root of an interface tree: the rectangles below it are laid out in reference units (a
// 1280 x 720 screen unless data says otherwise) and drawn over the world in screen space.
//
// The reference area is letterboxed into the screen, as the world's picture is: it is scaled
// by min(screen width / reference width, screen height / reference height) and centred. The
// layout is therefore the authored one at every window shape, and controls anchored to the
// corners sit over the corners of the world picture, never on the bars beside it. Screen
// points count from the bottom-left, y up, like the input layer's.
class UICanvas final : public Component {
public:
    // Data fields: "referenceResolution", "sortOrder" (higher canvases draw and take presses
    // over lower ones).
    static void DescribeFields(FieldList<UICanvas>& f);
    ~UICanvas() override;

    Vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 size) { reference_ = size; }
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    // The screen the canvas lies on, in screen points; the interface system keeps it equal to
    // the picture's size. Until then it is the reference resolution.
    Vec2 ScreenSize() const { return screen_; }
    void SetScreenSize(Vec2 size) { screen_ = size; }

    // Screen points per reference unit; 0 for a degenerate screen or reference.
    float Scale() const;
    // Where the reference area's bottom-left corner lies on the screen.
    Vec2 Origin() const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const { return Origin() + canvasPoint * Scale(); }
    // False when the scale is 0.
    bool ScreenToCanvas(Vec2 screenPoint, Vec2& canvasPoint) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class UISystem;

    UISystem* system_ = nullptr;  // the interface system listing this canvas while active
    Vec2 reference_{1280.0f, 720.0f};
    Vec2 screen_{1280.0f, 720.0f};
    int sortOrder_ = 0;
};

}  // namespace engine
