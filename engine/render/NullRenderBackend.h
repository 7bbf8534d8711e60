#pragma once

#include <cstdint>

#include "engine/render/DrawList.h"
#include "engine/render/OverlayList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// A backend that draws nothing: it keeps a copy of the last list it was given and counts the
// frames, so tests and headless runs can see what would have been drawn.
class NullRenderBackend : public RenderBackend {
public:
    explicit NullRenderBackend(Vec2 viewportSize = {1280.0f, 720.0f}) : viewport_(viewportSize) {}

    Vec2 ViewportSize() const override { return viewport_; }
    void Draw(const DrawList& list) override;

    void DrawOverlay(const OverlayList& overlay) override { lastOverlay_ = overlay; }
    void SetViewportSize(Vec2 size) { viewport_ = size; }
    const DrawList& LastList() const { return last_; }
    // The last interface layer; its strings point into their sources until the next frame.
    const OverlayList& LastOverlay() const { return lastOverlay_; }
    uint64_t FramesDrawn() const { return frames_; }

private:
    Vec2 viewport_;
    DrawList last_;
    OverlayList lastOverlay_;
    uint64_t frames_ = 0;
};

}  // namespace engine
