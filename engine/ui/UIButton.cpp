/*
 * Turns pointer events into a held state, a colour and calls to the click listeners. A press
 * belongs to the pointer that began it. Presses, releases and changes of interactable all recolour
 * the graphic on the same object through ApplyLook, while a click arrives as its own event and
 * leaves the look alone.
 */
#include "engine/ui/UIButton.h"

#include <algorithm>

#include "engine/data/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

void UIButton::DescribeFields(FieldList<UIButton>& f) {
    f.Inherit<PointerTrigger>()
        .Add("interactable", &UIButton::interactable_)
        .Add("normalColor", &UIButton::normal_)
        .Add("pressedColor", &UIButton::pressedColor_)
        .Add("disabledColor", &UIButton::disabled_);
}

void UIButton::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) {
        // Forgetting the press here keeps the button from showing as pressed if it is turned on
        // again before the pointer lifts.
        pressed_ = false;
    }
    ApplyLook();
}

uint64_t UIButton::AddClickListener(ClickHandler handler) {
    listeners_.push_back({nextId_, std::move(handler)});
    return nextId_++;
}

void UIButton::RemoveClickListener(uint64_t id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// Handlers may subscribe or unsubscribe: the walk goes by index over copies.
void UIButton::Click() {
    if (!interactable_ || !IsActiveAndEnabled()) {
        return;
    }
    for (size_t i = 0; i < listeners_.size(); ++i) {
        // The copy keeps the running handler alive if it unsubscribes itself or if a new
        // subscription makes the vector reallocate.
        ClickHandler handler = listeners_[i].handler;
        if (handler) {
            handler();
        }
    }
}

const Color& UIButton::LookColor() const {
    if (!interactable_) {
        return disabled_;
    }
    return pressed_ ? pressedColor_ : normal_;
}

void UIButton::OnPointerEvent(PointerEventType type, const PointerEvent& event) {
    switch (type) {
        case PointerEventType::DOWN:
            if (interactable_ && !pressed_) {
                pressed_ = true;
                pressPointer_ = event.pointerId;
            }
            break;
        case PointerEventType::UP:
            // While one pointer holds the button, the release of another one must not end the
            // press, so it returns without recolouring.
            if (pressed_ && event.pointerId == pressPointer_) {
                pressed_ = false;
            } else {
                return;
            }
            break;
        case PointerEventType::CLICK:
            Click();
            return;
        case PointerEventType::DRAG:
            return;
    }
    ApplyLook();
}

void UIButton::OnEnabled() {
    PointerTrigger::OnEnabled();
    ApplyLook();
}

void UIButton::ApplyLook() {
    if (Owner() == nullptr) {
        return;
    }
    if (auto* graphic = Owner()->FindComponent<UIGraphic>()) {
        graphic->SetColor(LookColor());
    }
}

}  // namespace engine
