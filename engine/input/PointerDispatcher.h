#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/PointerTrigger.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Routes each press of the mouse and of every finger for its whole life: to the topmost
// pointer trigger under the point where it came down, or, when no trigger is there, to the
// world object under it. A press that ends over the same world object it began on is a click
// for that object's click handlers. Triggers above the world keep presses on the interface
// from clicking what lies behind it.
class PointerDispatcher {
public:
    // The scene object whose collider lies topmost under a screen point, or null. Physics and
    // the camera supply it; without one, world clicks are off.
    using WorldPicker = std::function<SceneObject*(Vec2 screenPoint)>;

    static constexpr float kDefaultDragThreshold = 5.0f;

    PointerDispatcher();

    void Register(PointerTrigger* trigger);
    void Unregister(PointerTrigger* trigger);
    void SetWorldPicker(WorldPicker picker) { picker_ = std::move(picker); }
    // How far, in pixels, a press moves before its trigger hears DRAG.
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // Delivers this frame's presses, moves and releases.
    void Dispatch(const Input& input);

private:
    struct Press {
        int32_t pointerId;
        Ref<PointerTrigger> trigger;
        Ref<SceneObject> picked;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool dragging = false;
    };

    void DispatchMouse(const Input& input);
    void DispatchTouch(const Touch& touch);
    void Begin(int32_t pointerId, Vec2 position);
    void Move(int32_t pointerId, Vec2 position);
    void End(int32_t pointerId, Vec2 position, bool cancelled);
    PointerTrigger* TopmostAt(Vec2 position) const;
    Press* FindPress(int32_t pointerId);
    PointerEvent EventFor(const Press& press, Vec2 position) const;
    void ClickWorldObject(SceneObject& object, const PointerEvent& event);

    std::vector<PointerTrigger*> triggers_;
    std::vector<Press> presses_;
    WorldPicker picker_;
    float dragThreshold_ = kDefaultDragThreshold;
};

}  // namespace engine
