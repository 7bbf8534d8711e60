/*
 * Turns touches, mouse drags and calls from other code into "Move", "Stop" and "Jump" events for
 * its listeners. Tick polls touches, the pointer handlers serve a device without touch, and
 * PushStick and LetGo serve callers that have an angle and a strength ready. A touch or drag
 * captures the stick and shuts those callers out until Release, the common end of a walk,
 * recentres the knob and sends the stop. Paused time, the count of disabled holds and a start
 * delay all hold input back.
 */
#include "game/control/QuickControlBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FieldList.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerTrigger.h"
#include "engine/log/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"
#include "game/core/Helpers.h"

namespace game {

namespace {

engine::UIRect* RectAt(engine::SceneObject* node, const char* path) {
    engine::SceneObject* child = node != nullptr ? node->Find(path) : nullptr;
    return child != nullptr ? child->FindComponent<engine::UIRect>() : nullptr;
}

}  // namespace

void QuickControlBehaviour::DescribeFields(engine::FieldList<QuickControlBehaviour>&) {}

void QuickControlBehaviour::Construct() {
    SetInstance(this);
    rtrfAvailArea = Owner()->FindComponent<engine::UIRect>();
    rtrfBase = RectAt(Owner(), "Base");
    rtrfAnalog = RectAt(Owner(), "Base/Stick");
    engine::SceneObject* jump = Owner()->Find("ButtonJump");
    buttonJump = jump != nullptr ? jump->FindComponent<engine::UIButton>() : nullptr;
    if (engine::UIButton* button = buttonJump.Get()) {
        // The listener holds a reference and tests it at each click, so a click after this
        // behaviour has gone does nothing.
        button->AddClickListener([self = engine::Ref<QuickControlBehaviour>(this)] {
            if (QuickControlBehaviour* stick = self.Get()) {
                stick->UserInput("Jump");
            }
        });
    }
    const engine::Input* input = InputState();
    // With touch, Tick reads the fingers itself and the pointer handlers are not added, so one
    // finger does not drive the stick by two ways.
    if (input != nullptr && input->TouchSupported()) {
        return;
    }
    auto* trigger = Owner()->FindComponent<engine::PointerTrigger>();
    if (trigger == nullptr) {
        engine::Log::Error("QuickControlBehaviour needs a PointerTrigger on its object",
                           OwnerPath());
        return;
    }
    const engine::Ref<QuickControlBehaviour> self(this);
    // Wraps a member handler so that it runs only while this behaviour still exists.
    const auto route = [self](void (QuickControlBehaviour::*handler)(const engine::PointerEvent&)) {
        return [self, handler](const engine::PointerEvent& e) {
            if (QuickControlBehaviour* stick = self.Get()) {
                (stick->*handler)(e);
            }
        };
    };
    trigger->AddEntry(engine::PointerEventType::UP, route(&QuickControlBehaviour::UpHandler));
    trigger->AddEntry(engine::PointerEventType::DRAG, route(&QuickControlBehaviour::DragHandler));
    trigger->AddEntry(engine::PointerEventType::DOWN, route(&QuickControlBehaviour::DownHandler));
}

const engine::Input* QuickControlBehaviour::InputState() const {
    engine::World* world = OwnerWorld();
    engine::InputSystem* system =
        world != nullptr ? world->FindSystem<engine::InputSystem>() : nullptr;
    return system != nullptr ? &system->State() : nullptr;
}

void QuickControlBehaviour::ToggleJump(bool flag) {
    if (engine::UIButton* button = buttonJump.Get()) {
        button->SetInteractable(flag);
    }
}

// Sends an event that holds just the name. Whether input is accepted is not tested here; that is
// left to the caller.
void QuickControlBehaviour::UserInput(const std::string& inputName) {
    const std::vector<EventValue> payload{EventValue(inputName)};
    events.Invoke(payload);
}

// Stores the time at which input opens again, so another call during the wait starts the full
// delay over.
void QuickControlBehaviour::DelayInput() {
    timeDelayInput = OwnerWorld()->Time().Time() + INPUT_DELAY;
}

// A held stick lets go as soon as input is switched off: nobody could see its release later.
void QuickControlBehaviour::DisableInput(bool flag) {
    // This is a count of holds, so each true needs its own false: after two holds, one release
    // leaves 1 and input stays off. The sum is made in int because 0 - 1 in a uint8_t would wrap
    // to 255; here it is clamped to 0.
    const int next = static_cast<int>(disabledInputs) + (flag ? 1 : -1);
    disabledInputs = static_cast<uint8_t>(std::clamp(next, 0, 255));
    if (disabledInputs != 0 && IsCaptured()) {
        Release();
    }
}

// The drag is measured in interface units, so the stick feels the same on any screen.
float QuickControlBehaviour::ScreenToUnits() const {
    const engine::UIRect* area = rtrfAvailArea.Get();
    const engine::UICanvas* canvas = area != nullptr ? area->Canvas() : nullptr;
    const float scale = canvas != nullptr ? canvas->Scale() : 1.0f;
    // At a canvas scale of 2, a drag of 10 pixels counts as 5 units. A scale of zero or less falls
    // back to 1 and avoids the division.
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

void QuickControlBehaviour::ApplyStick(engine::Vec2 p, engine::Vec2 c) {
    const float distance = (c - p).Length() * ScreenToUnits();
    // A drag of KNOB_TRAVEL units or more gives full strength, and the knob goes no further out. A
    // very short drag still counts as MIN_STRENGTH, so the strength sent is not zero.
    const float strength = std::clamp(distance / KNOB_TRAVEL, MIN_STRENGTH, 1.0f);
    const float angle = Helpers::Angle(p, c);
    if (engine::UIRect* knob = rtrfAnalog.Get()) {
        knob->SetAnchoredPosition(
            {strength * std::cos(angle) * KNOB_TRAVEL, strength * std::sin(angle) * KNOB_TRAVEL});
    }
    // The same event is reused for each push; the angle, in radians as the cosine and sine need
    // it, and the strength are overwritten.
    moveEvent_[1] = EventValue(angle);
    moveEvent_[2] = EventValue(strength);
    events.Invoke(moveEvent_);
}

// Changes nothing, unlike TimersAllowInput, which also clears timers that have run out. Both open
// input at the same moment.
bool QuickControlBehaviour::AcceptsInput() const {
    const engine::World* world = OwnerWorld();
    return world != nullptr && disabledInputs == 0 && world->Time().TimeScale() != 0.0f &&
           (timeDelayInput <= 0.0f || world->Time().Time() >= timeDelayInput);
}

// A finger or a drag on the stick wins over this call. The push does not capture the stick, so the
// caller has to end the walk with LetGo.
void QuickControlBehaviour::PushStick(float angle, float strength) {
    if (IsCaptured() || !AcceptsInput()) {
        return;
    }
    const float s = std::clamp(strength, MIN_STRENGTH, 1.0f);
    if (engine::UIRect* knob = rtrfAnalog.Get()) {
        knob->SetAnchoredPosition(
            {s * std::cos(angle) * KNOB_TRAVEL, s * std::sin(angle) * KNOB_TRAVEL});
    }
    moveEvent_[1] = EventValue(angle);
    moveEvent_[2] = EventValue(s);
    events.Invoke(moveEvent_);
}

void QuickControlBehaviour::LetGo() {
    // The stick is in a finger's or the mouse's hands, and its own release will end the walk.
    if (IsCaptured()) {
        return;
    }
    Release();
}

void QuickControlBehaviour::Release() {
    // The marks of the finger and the drag are cleared before the stop is sent, so listeners
    // already find the stick at rest.
    operatingFingerId = -1;
    isDown = false;
    dragging = false;
    if (engine::UIRect* knob = rtrfAnalog.Get()) {
        knob->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (engine::UIRect* base = rtrfBase.Get()) {
        base->SetAnchoredPosition(BASE_POSITION);
    }
    events.Invoke(stopEvent_);
}

bool QuickControlBehaviour::LocalInReach(engine::Vec2 screenPoint, engine::Vec2& local,
                                         bool& converted) const {
    const engine::UIRect* area = rtrfAvailArea.Get();
    converted = area != nullptr && area->ScreenToLocal(screenPoint, local);
    // The reach is measured from the base's resting place, not from where an earlier press moved
    // it. A point that cannot be converted counts as within reach, and the callers then leave the
    // base where it is.
    return !converted || (local - BASE_POSITION).Length() <= MAXIMUM_ANALOG_DRAG;
}

void QuickControlBehaviour::DownHandler(const engine::PointerEvent& eventData) {
    if (disabledInputs != 0) {
        return;
    }
    engine::Vec2 local;
    bool converted = false;
    if (!LocalInReach(eventData.position, local, converted)) {
        return;
    }
    if (converted) {
        if (engine::UIRect* base = rtrfBase.Get()) {
            // The base jumps to the press, so the drag starts from its centre. No walk begins
            // until the pointer moves.
            base->SetAnchoredPosition(local);
        }
    }
    isDown = true;
}

void QuickControlBehaviour::DragHandler(const engine::PointerEvent& eventData) {
    if (disabledInputs != 0 || !isDown) {
        return;
    }
    dragging = true;
    ApplyStick(eventData.pressPosition, eventData.position);
}

void QuickControlBehaviour::UpHandler(const engine::PointerEvent&) {
    if (disabledInputs != 0 || !isDown || !dragging) {
        return;
    }
    Release();
}

bool QuickControlBehaviour::TimersAllowInput() {
    const float now = OwnerWorld()->Time().Time();
    // Zero means that no timer is set, which is why a timer that has run out is put back to zero.
    if (timeDelayInput > 0.0f) {
        if (now < timeDelayInput) {
            return false;
        }
        timeDelayInput = 0.0f;
    }
    if (timeTapExpire > 0.0f && now >= timeTapExpire) {
        timeTapExpire = 0.0f;
    }
    return true;
}

// False when the touch lies beyond reach: the walk stops for this frame.
bool QuickControlBehaviour::BeginTouch(int32_t fingerId, engine::Vec2 position) {
    engine::Vec2 local;
    bool converted = false;
    if (!LocalInReach(position, local, converted)) {
        return false;
    }
    if (converted) {
        if (engine::UIRect* base = rtrfBase.Get()) {
            base->SetAnchoredPosition(local);
        }
    }
    operatingFingerId = fingerId;
    // Kept in screen coordinates as the origin from which ApplyStick measures later moves of this
    // finger.
    press = position;
    return true;
}

void QuickControlBehaviour::Tick() {
    const engine::Input* input = InputState();
    if (input == nullptr) {
        return;
    }
    // A finger whose end was never seen (lifted while paused) lets go of the stick.
    if (operatingFingerId >= 0 && input->FindTouch(operatingFingerId) == nullptr) {
        // Done before the tests for pause and holds, so the stop goes out even while those keep
        // the rest from running.
        Release();
    }
    if (OwnerWorld()->Time().TimeScale() == 0.0f || disabledInputs != 0 || !TimersAllowInput()) {
        return;
    }
    for (size_t i = 0; i < input->TouchCount(); ++i) {
        const engine::Touch& touch = input->TouchAt(i);
        // An id of -1 stands for no finger, so the second test keeps it from matching a touch.
        const bool operating = touch.fingerId == operatingFingerId && operatingFingerId >= 0;
        switch (touch.phase) {
            case engine::TouchPhase::BEGAN: {
                const engine::UIRect* base = rtrfBase.Get();
                // The first finger to land on the base takes the stick; others are ignored until
                // it is released.
                if (operatingFingerId < 0 && base != nullptr && base->Contains(touch.position) &&
                    !BeginTouch(touch.fingerId, touch.position)) {
                    return;
                }
                break;
            }
            case engine::TouchPhase::MOVED:
                if (operating) {
                    ApplyStick(press, touch.position);
                }
                break;
            case engine::TouchPhase::ENDED:
            case engine::TouchPhase::CANCELLED:
                // The end of some other finger must not stop the walk.
                if (operating) {
                    Release();
                }
                break;
            // A resting finger sends nothing new; the last "Move" stays in force.
            case engine::TouchPhase::STATIONARY:
                break;
        }
    }
}

}  // namespace game
