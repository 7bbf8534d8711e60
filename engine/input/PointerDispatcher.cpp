/*
 * Follows each mouse or finger press from down to release and turns it into trigger events or
 * world clicks. Begin stores a Press bound to the topmost trigger or, failing that, to the object
 * the picker finds; Move and End look it up by pointer id and keep to that target wherever the
 * pointer goes. Dispatch should run once after each Input::Advance, since it reads edges that last
 * one frame. Handlers run inside these calls, so records are stored or removed before events are
 * raised.
 */
#include "engine/input/PointerDispatcher.h"

#include <algorithm>

#include "engine/input/WorldClickHandler.h"

namespace engine {

PointerDispatcher::PointerDispatcher() {
    triggers_.reserve(64);
    // One press for each possible touch, plus one for the mouse.
    presses_.reserve(Input::kMaxTouches + 1);
}

void PointerDispatcher::Register(PointerTrigger* trigger) {
    // Registering twice has no effect, so a trigger keeps its place in the list, which settles
    // ties in TopmostAt.
    if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end()) {
        triggers_.push_back(trigger);
    }
}

void PointerDispatcher::Unregister(PointerTrigger* trigger) {
    std::erase(triggers_, trigger);
}

void PointerDispatcher::Dispatch(const Input& input) {
    DispatchMouse(input);
    for (size_t i = 0; i < input.TouchCount(); ++i) {
        DispatchTouch(input.TouchAt(i));
    }
}

// A press and the moves after it may arrive in the same frame: the press is routed from where
// it came down, then the move follows.
void PointerDispatcher::DispatchMouse(const Input& input) {
    const Vec2 at = input.PointerPosition();
    if (input.PointerPressed()) {
        Begin(PointerEvent::kMouse, input.PointerPressPosition());
    }
    if (input.PointerHeld() || input.PointerReleased()) {
        Move(PointerEvent::kMouse, at);
    }
    if (input.PointerReleased()) {
        End(PointerEvent::kMouse, at, false);
    }
}

void PointerDispatcher::DispatchTouch(const Touch& touch) {
    switch (touch.phase) {
        case TouchPhase::BEGAN:
            Begin(touch.fingerId, touch.startPosition);
            // A touch may have moved within its first frame; when it has not, Move sees an
            // unchanged position and does nothing.
            Move(touch.fingerId, touch.position);
            break;
        case TouchPhase::MOVED:
            Move(touch.fingerId, touch.position);
            break;
        case TouchPhase::STATIONARY:
            break;
        case TouchPhase::ENDED:
            // The final step is delivered before the release, so a drag reaches its end point
            // before UP.
            Move(touch.fingerId, touch.position);
            End(touch.fingerId, touch.position, false);
            break;
        case TouchPhase::CANCELLED:
            End(touch.fingerId, touch.position, true);
            break;
    }
}

void PointerDispatcher::Begin(int32_t pointerId, Vec2 position) {
    End(pointerId, position, true);  // a press that was never released does not linger
    Press press{pointerId, nullptr, nullptr, position, position};
    // A trigger under the pointer hides the world behind it: the picker is asked only when no
    // trigger is hit.
    if (PointerTrigger* trigger = TopmostAt(position)) {
        press.trigger = trigger;
    } else if (picker_) {
        press.picked = picker_(position);
    }
    presses_.push_back(press);
    if (PointerTrigger* trigger = press.trigger.Get()) {
        trigger->Raise(PointerEventType::DOWN, EventFor(press, position));
    }
}

void PointerDispatcher::Move(int32_t pointerId, Vec2 position) {
    Press* press = FindPress(pointerId);
    if (press == nullptr || position == press->lastPosition) {
        return;
    }
    PointerTrigger* trigger = press->trigger.Get();
    if (trigger == nullptr || !trigger->IsActiveAndEnabled()) {
        // The position is followed even without a usable trigger, so one that is enabled again
        // gets only the newest step as its delta, not the whole distance missed.
        press->lastPosition = position;
        return;
    }
    // Comparing squares avoids a root: with a threshold of 10, a move of (6, 8) gives 36 + 64 =
    // 100 and starts the drag. Once set, dragging stays on even if the pointer returns.
    if (!press->dragging &&
        (position - press->pressPosition).LengthSquared() >= dragThreshold_ * dragThreshold_) {
        press->dragging = true;
    }
    // The event has to be built before lastPosition changes, as its delta is measured from there.
    // Steps below the threshold raise nothing, so the first DRAG carries only the latest step.
    const PointerEvent event = EventFor(*press, position);
    press->lastPosition = position;
    if (press->dragging) {
        trigger->Raise(PointerEventType::DRAG, event);
    }
}

// A cancelled press tells its trigger UP, so it can let go, but never clicks.
void PointerDispatcher::End(int32_t pointerId, Vec2 position, bool cancelled) {
    Press* found = FindPress(pointerId);
    if (found == nullptr) {
        return;
    }
    // Copied out and removed before any handler runs, so a handler cannot meet a finished press.
    // The last entry fills the gap, since the order of presses does not matter.
    const Press press = *found;
    *found = presses_.back();
    presses_.pop_back();
    const PointerEvent event = EventFor(press, position);
    if (PointerTrigger* trigger = press.trigger.Get(); trigger && trigger->IsActiveAndEnabled()) {
        trigger->Raise(PointerEventType::UP, event);
        // The trigger is tested again because an UP handler may have disabled it. A release
        // outside it gives UP without CLICK.
        if (!cancelled && trigger->IsActiveAndEnabled() && trigger->Contains(position)) {
            trigger->Raise(PointerEventType::CLICK, event);
        }
        return;
    }
    SceneObject* picked = press.picked.Get();
    // A world click needs the release to pick the same living object as the press did.
    if (!cancelled && picked != nullptr && press.picked.IsAlive() && picker_ &&
        picker_(position) == picked) {
        ClickWorldObject(*picked, event);
    }
}

PointerTrigger* PointerDispatcher::TopmostAt(Vec2 position) const {
    PointerTrigger* best = nullptr;
    for (PointerTrigger* t : triggers_) {
        // With >= the later registered of two equal orders wins: for orders 1, 5, 5 under the
        // pointer, the third is chosen.
        if (t->IsActiveAndEnabled() && (best == nullptr || t->Order() >= best->Order()) &&
            t->Contains(position)) {
            best = t;
        }
    }
    return best;
}

// The result points into presses_ and is invalid once an entry is added or removed.
PointerDispatcher::Press* PointerDispatcher::FindPress(int32_t pointerId) {
    for (Press& p : presses_) {
        if (p.pointerId == pointerId) {
            return &p;
        }
    }
    return nullptr;
}

PointerEvent PointerDispatcher::EventFor(const Press& press, Vec2 position) const {
    return {press.pointerId, position, press.pressPosition, position - press.lastPosition};
}

// Handlers may add components to the object; the walk goes by index up to the current end.
void PointerDispatcher::ClickWorldObject(SceneObject& object, const PointerEvent& event) {
    // The count is read again on each pass, so components added by a handler are visited too.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        auto* handler = dynamic_cast<WorldClickHandler*>(c);
        if (handler != nullptr && c->IsActiveAndEnabled() && !c->IsDestroyRequested()) {
            handler->OnWorldClick(event);
        }
    }
}

}  // namespace engine
