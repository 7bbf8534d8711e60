#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/data/EnumMember.h"
#include "engine/input/PointerTrigger.h"

namespace engine {

class UIRect;

// A bar with a handle (the child "Handle", a rectangle) that shows and sets a value from 0 to
// 1. The handle covers `handleSize` of the bar and slides along it with the value; pressing or
// dragging on the bar moves the handle's centre under the pointer. Value changes made by the
// pointer or by code are told to the listeners.
class UIScrollbar : public PointerTrigger {
public:
    enum class Direction { LEFT_TO_RIGHT, BOTTOM_TO_TOP };
    using ValueHandler = std::function<void(float)>;

    // Data fields: the trigger's, "value", "handleSize", "direction".
    static void DescribeFields(FieldList<UIScrollbar>& f);

    float Value() const { return value_; }
    // Held within 0..1; listeners hear of a change.
    void SetValue(float value);
    float HandleSize() const { return handleSize_; }
    void SetHandleSize(float size);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction) { direction_ = direction; }

    uint64_t AddValueListener(ValueHandler handler);
    void RemoveValueListener(uint64_t id);

protected:
    void OnPointerEvent(PointerEventType type, const PointerEvent& event) override;
    void OnEnabled() override;

private:
    void PlaceHandle();
    void SetFromScreen(Vec2 screenPoint);
    UIRect* HandleRect() const;

    struct Listener {
        uint64_t id;
        ValueHandler handler;
    };
    std::vector<Listener> listeners_;
    uint64_t nextId_ = 1;
    float value_ = 0.0f;
    float handleSize_ = 0.2f;
    Direction direction_ = Direction::LEFT_TO_RIGHT;
};

constexpr std::array<EnumMember<UIScrollbar::Direction>, 2> EnumMembers(UIScrollbar::Direction) {
    return {{{"LEFT_TO_RIGHT", UIScrollbar::Direction::LEFT_TO_RIGHT},
             {"BOTTOM_TO_TOP", UIScrollbar::Direction::BOTTOM_TO_TOP}}};
}

}  // namespace engine
