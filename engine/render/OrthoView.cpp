/*
 * Maps between world units and viewport pixels with a single scale taken from the viewport's
 * height, so shapes keep their proportions and the width only decides how much is seen sideways.
 */
#include "engine/render/OrthoView.h"

#include <algorithm>

namespace engine {

float OrthoView::PixelsPerUnit() const {
    if (viewportSize.y <= 0.0f) {
        return 0.0f;
    }
    // The height spans two half heights: 720 pixels at halfHeight 5 give 72 pixels per unit.
    return viewportSize.y / (2.0f * std::max(halfHeight, kMinHalfHeight));
}

float OrthoView::HalfWidth() const {
    const float ppu = PixelsPerUnit();
    return ppu > 0.0f ? viewportSize.x * 0.5f / ppu : 0.0f;
}

Vec2 OrthoView::WorldToScreen(Vec2 world) const {
    const float ppu = PixelsPerUnit();
    // Y is subtracted because screen y grows down: at 1280x720 and 72 pixels per unit, one unit
    // right of and above the centre lands on (712, 288).
    return {viewportSize.x * 0.5f + (world.x - center.x) * ppu,
            viewportSize.y * 0.5f - (world.y - center.y) * ppu};
}

Vec2 OrthoView::ScreenToWorld(Vec2 screen) const {
    const float ppu = PixelsPerUnit();
    if (ppu <= 0.0f) {
        return center;
    }
    return {center.x + (screen.x - viewportSize.x * 0.5f) / ppu,
            center.y - (screen.y - viewportSize.y * 0.5f) / ppu};
}

Bounds2 OrthoView::VisibleWorld() const {
    const Vec2 half{HalfWidth(),
                    PixelsPerUnit() > 0.0f ? std::max(halfHeight, kMinHalfHeight) : 0.0f};
    return Bounds2::FromMinMax(center - half, center + half);
}

}  // namespace engine
