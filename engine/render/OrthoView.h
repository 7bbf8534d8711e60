#pragma once

#include "engine/math/Vec2.h"
#include "engine/math/Bounds2.h"

namespace engine {

// An orthographic view of the plane: the world point at the centre of the screen, the world
// height from the centre to the top edge, and the viewport size in (logical) pixels.
// Screen coordinates start at the top-left corner of the viewport and grow right and down,
// as pointer positions do; world y grows up.
struct OrthoView {
    static constexpr float kMinHalfHeight = 1e-3f;

    Vec2 center;
    float halfHeight = 5.0f;
    Vec2 viewportSize{1280.0f, 720.0f};

    // Screen pixels per world unit; 0 when the viewport has no height.
    float PixelsPerUnit() const;
    float HalfWidth() const;
    Vec2 WorldToScreen(Vec2 world) const;
    // The world point under a screen point; the centre when the view is degenerate.
    Vec2 ScreenToWorld(Vec2 screen) const;
    // The part of the world the viewport shows.
    Bounds2 VisibleWorld() const;
};

}  // namespace engine
