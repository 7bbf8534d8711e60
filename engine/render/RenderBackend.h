#pragma once

#include "engine/math/Vec2.h"

namespace engine {

class DrawList;
class OverlayList;

// Where the render system sends each frame's draw list: a null backend that only keeps it
// (tests, headless runs) or a real one that draws it.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // The size of the picture in logical pixels; the main camera's viewport follows it.
    virtual Vec2 ViewportSize() const = 0;
    virtual void Draw(const DrawList& list) = 0;
    // Draws the interface layer over the picture Draw made; nothing by default.
    virtual void DrawOverlay(const OverlayList& /*overlay*/) {}
};

}  // namespace engine
