#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Bounds2.h"
#include "engine/render/OverlayList.h"
#include "engine/scene/World.h"

namespace engine {

class RenderSystem;
class SceneObject;
class UICanvas;
class UIRect;

// The interface layer of one World. Each drawn frame it lays every active canvas onto the
// picture (the canvas learns the screen size), walks the canvas trees in order — canvases by
// sort order, objects depth first — and adds their graphics to the render system's overlay, so
// children draw over parents and later siblings over earlier ones. Pointer triggers on
// interface objects get their order from the same walk: the topmost rectangle under a press
// takes it, and every interface trigger outranks the world's. Canvases list themselves here
// while they are active, so a frame never searches the scene.
class UISystem : public WorldSystem, public OverlaySource {
public:
    // Orders of interface triggers start here; triggers of the world stay below.
    static constexpr int kTriggerOrderBase = 1 << 24;
    static constexpr int kOrdersPerCanvas = 1 << 16;

    UISystem(World& world, RenderSystem& render);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    void OnFramePhase(FramePhase /*phase*/) override {}
    void BuildOverlay(OverlayList& list, Vec2 screenSize) override;

private:
    friend class UICanvas;

    void Register(UICanvas& canvas);
    void Unregister(UICanvas& canvas);
    // parentRect: the rectangle children of this object are placed in (reference units).
    void Walk(SceneObject& object, const Bounds2& parentRect, OverlayList& list,
              const UICanvas& canvas, int& order, bool isCanvasRoot);
    // The graphics and pointer triggers of an object laid out in `rect`, in component order.
    void EmitComponents(SceneObject& object, UIRect& ui, const Bounds2& rect, OverlayList& list,
                        const UICanvas& canvas, int& order);

    World& world_;
    RenderSystem& render_;
    // The active canvases, kept in sort order (stable: equal orders by activation).
    std::vector<UICanvas*> canvases_;
};

}  // namespace engine
