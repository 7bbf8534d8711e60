#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/OrthoView.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;
class World;
template <class T>
class FieldList;

// The camera component: an orthographic view centred on its node's world position (so moving
// or shaking the node moves the view), showing halfHeight world units above and below the
// centre. The render system draws through the first active camera, the main camera, and keeps
// its viewport size equal to the backend's logical size.
class OrthoCamera : public Component {
public:
    ~OrthoCamera() override;

    // Data fields: "halfHeight", "background". The viewport follows the backend.
    static void DescribeFields(FieldList<OrthoCamera>& f);

    // The main camera of a world, or null when it has none or no render system.
    static OrthoCamera* Main(const World& world);

    float HalfHeight() const { return halfHeight_; }
    // Values below OrthoView::kMinHalfHeight are raised to it.
    void SetHalfHeight(float halfHeight);
    Vec2 ViewportSize() const { return viewportSize_; }
    void SetViewportSize(Vec2 pixels) { viewportSize_ = pixels; }
    const Color& Background() const { return background_; }
    void SetBackground(const Color& color) { background_ = color; }

    // The view as it stands now.
    OrthoView View() const;
    // Screen points as the game and the input layer use them: pixels from the bottom-left
    // corner of the viewport, y up.
    Vec2 WorldToScreen(Vec2 world) const { return FlipY(View().WorldToScreen(world)); }
    Vec2 WorldToScreen(const Vec3& world) const { return WorldToScreen(world.XY()); }
    Vec2 ScreenToWorld(Vec2 screen) const { return View().ScreenToWorld(FlipY(screen)); }
    // Image pixels (top-left origin, y down), as a drawn frame or a screenshot holds them.
    Vec2 WorldToPixel(Vec2 world) const { return View().WorldToScreen(world); }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class RenderSystem;

    Vec2 FlipY(Vec2 p) const { return {p.x, viewportSize_.y - p.y}; }

    float halfHeight_ = 5.0f;
    Vec2 viewportSize_{1280.0f, 720.0f};
    Color background_{0.1f, 0.1f, 0.12f, 1.0f};
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
