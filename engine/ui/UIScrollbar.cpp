/*
 * Keeps the value, the handle's placement and the listeners in step. Pointer input is turned into
 * a value from the bar's screen rectangle and then takes the same route as a value set by code:
 * clamp, store, place the handle, and tell the listeners if it changed. The handle is looked up by
 * name at each placement, so a bar without one still works as a value.
 */
#include "engine/ui/UIScrollbar.h"

#include <algorithm>

#include "engine/data/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRect.h"

namespace engine {

void UIScrollbar::DescribeFields(FieldList<UIScrollbar>& f) {
    f.Inherit<PointerTrigger>()
        .Add("value", &UIScrollbar::value_)
        .Add("handleSize", &UIScrollbar::handleSize_)
        .Add("direction", &UIScrollbar::direction_)
        .Check([](const UIScrollbar& s) {
            const bool ok = s.value_ >= 0.0f && s.value_ <= 1.0f && s.handleSize_ >= 0.0f &&
                            s.handleSize_ <= 1.0f;
            return ok ? "" : "value and handleSize must lie between 0 and 1";
        });
}

void UIScrollbar::SetValue(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    const bool changed = value != value_;
    value_ = value;
    // Placing the handle before the calls lets a listener find it already at the new value.
    PlaceHandle();
    if (!changed) {
        return;
    }
    for (size_t i = 0; i < listeners_.size(); ++i) {
        ValueHandler handler = listeners_[i].handler;
        if (handler) {
            // value_ is read again for each call, so if one listener sets another value, those
            // after it hear the newer one.
            handler(value_);
        }
    }
}

void UIScrollbar::SetHandleSize(float size) {
    handleSize_ = std::clamp(size, 0.0f, 1.0f);
    PlaceHandle();
}

uint64_t UIScrollbar::AddValueListener(ValueHandler handler) {
    listeners_.push_back({nextId_, std::move(handler)});
    return nextId_++;
}

void UIScrollbar::RemoveValueListener(uint64_t id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void UIScrollbar::OnPointerEvent(PointerEventType type, const PointerEvent& event) {
    if (type == PointerEventType::DOWN || type == PointerEventType::DRAG) {
        SetFromScreen(event.position);
    }
}

void UIScrollbar::OnEnabled() {
    PointerTrigger::OnEnabled();
    // The data fields are bound to the members and not to the setters, so the handle has to be
    // brought in line with them here.
    PlaceHandle();
}

UIRect* UIScrollbar::HandleRect() const {
    SceneObject* handle = Owner() != nullptr ? Owner()->FindChild("Handle") : nullptr;
    return handle != nullptr ? handle->FindComponent<UIRect>() : nullptr;
}

// The handle stretches over its share of the bar: its anchors are that share, its size adds
// nothing to them.
void UIScrollbar::PlaceHandle() {
    UIRect* handle = HandleRect();
    if (handle == nullptr) {
        return;
    }
    // The near edge moves only over the part the handle leaves free: with size 0.2, value 0.5
    // spans 0.4 to 0.6 and value 1 spans 0.8 to 1.
    const float start = value_ * (1.0f - handleSize_);
    if (direction_ == Direction::LEFT_TO_RIGHT) {
        handle->SetAnchors({start, 0.0f}, {start + handleSize_, 1.0f});
    } else {
        handle->SetAnchors({0.0f, start}, {1.0f, start + handleSize_});
    }
    handle->SetSizeDelta({0.0f, 0.0f});
    handle->SetAnchoredPosition({0.0f, 0.0f});
}

void UIScrollbar::SetFromScreen(Vec2 screenPoint) {
    const UIRect* bar = Owner() != nullptr ? Owner()->FindComponent<UIRect>() : nullptr;
    if (bar == nullptr) {
        return;
    }
    const Bounds2 rect = bar->ScreenRect();
    const bool horizontal = direction_ == Direction::LEFT_TO_RIGHT;
    const float length = horizontal ? rect.Size().x : rect.Size().y;
    const float travel = length * (1.0f - handleSize_);
    // A handle as long as the bar, or a bar of no length, has nowhere to move; returning keeps the
    // value and avoids dividing by zero.
    if (travel <= 0.0f) {
        return;
    }
    const float along = horizontal ? screenPoint.x - rect.min.x : screenPoint.y - rect.min.y;
    // Taking off half the handle centres it on the pointer: on a bar of 200 points with size 0.2,
    // travel is 160 and a press at 100 gives (100 - 20) / 160 = 0.5. Presses near the ends fall
    // outside 0..1 and are clamped by SetValue.
    SetValue((along - length * handleSize_ * 0.5f) / travel);
}

}  // namespace engine
