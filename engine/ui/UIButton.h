#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/PointerTrigger.h"
#include "engine/math/Color.h"

namespace engine {

// A pressable control on its object's rectangle. Its look is the colour it gives the graphic on
// its object: the normal colour, the pressed colour while a press that began on it is held,
// the disabled colour while it is not interactable. A press released over the button is a
// click; released elsewhere, or cancelled, it is nothing. A button that is not interactable
// ignores presses (and a press held when it turns off clicks nothing).
class UIButton : public PointerTrigger {
public:
    using ClickHandler = std::function<void()>;

    // Data fields: the trigger's, "interactable", "normalColor", "pressedColor",
    // "disabledColor".
    static void DescribeFields(FieldList<UIButton>& f);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool IsPressed() const { return pressed_; }

    // Click subscriptions: the id removes the handler again.
    uint64_t AddClickListener(ClickHandler handler);
    void RemoveClickListener(uint64_t id);
    // Clicks as a release over the button does (the keyboard's mirror of a tap).
    void Click();

    const Color& LookColor() const;

protected:
    void OnPointerEvent(PointerEventType type, const PointerEvent& event) override;
    void OnEnabled() override;

private:
    void ApplyLook();

    struct Listener {
        uint64_t id;
        ClickHandler handler;
    };
    std::vector<Listener> listeners_;
    uint64_t nextId_ = 1;
    bool interactable_ = true;
    bool pressed_ = false;
    int32_t pressPointer_ = 0;
    Color normal_ = Color::White();
    Color pressedColor_{0.7f, 0.7f, 0.7f, 1.0f};
    Color disabled_{0.5f, 0.5f, 0.5f, 0.6f};
};

}  // namespace engine
