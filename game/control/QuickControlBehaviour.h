#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/object/Ref.h"
#include "game/core/EventValue.h"
#include "game/core/OneArgEvent.h"
#include "game/core/Singleton.h"

namespace engine {
class Input;
class UIButton;
class UIRect;
struct PointerEvent;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The on-screen analog stick that walks the hero, and its jump button. A press inside the base
// ring captures the stick: the ring jumps to the press, the knob follows the finger up to
// KNOB_TRAVEL units out, and every move raises "Move" with the direction (radians, 0 = screen
// right, counter-clockwise) and a strength from MIN_STRENGTH to 1; the end of the press raises
// "Stop". Fingers are polled each frame on touch screens; without touch the pointer trigger of
// the own object delivers presses. The stick does not move the hero: the player manager
// listens to the control events.
//
// A capture always ends with "Stop": when its finger is lifted or cancelled (a system
// interruption), when the finger is gone without the end having been seen (lifted while the
// game was paused), and when input is disabled while the stick is held.
class QuickControlBehaviour : public Singleton<QuickControlBehaviour> {
public:
    // Control events: ["Move", angle, strength], ["Stop"], or [name] from UserInput.
    using ControlEvent = const std::vector<EventValue>&;
    using Handler = EventHandler<ControlEvent>;

    static inline engine::Vec2 BASE_POSITION{250.0f, 250.0f};
    static constexpr float MAXIMUM_ANALOG_DRAG = 220.0f;
    static constexpr float KNOB_TRAVEL = 115.0f;
    static constexpr float MIN_STRENGTH = 0.2f;
    static constexpr float INPUT_DELAY = 0.5f;

    // Nothing authored: the pieces are children with fixed names.
    static void DescribeFields(engine::FieldList<QuickControlBehaviour>& f);

    void AddHandler(Handler handler) { events.AddListener(handler); }
    void RemoveHandler(Handler handler) { events.RemoveListener(handler); }
    void ToggleJump(bool flag);
    void UserInput(const std::string& inputName);
    void DelayInput();
    void DisableInput(bool flag);

    void DownHandler(const engine::PointerEvent& eventData);
    void DragHandler(const engine::PointerEvent& eventData);
    void UpHandler(const engine::PointerEvent& eventData);

    bool IsCaptured() const { return operatingFingerId >= 0 || isDown; }
    // Whether the stick takes input now: not disabled, the game not paused, no input delay.
    bool AcceptsInput() const;
    // The keyboard's and a controller's walk: the knob shows it and "Move" is raised, as a
    // finger at that angle and strength would. Ignored while a finger holds the stick.
    void PushStick(float angle, float strength);
    // The end of that walk: the knob centred and "Stop" raised.
    void LetGo();

    OneArgEvent<ControlEvent> events;
    engine::Ref<engine::UIRect> rtrfAvailArea;
    engine::Ref<engine::UIRect> rtrfAnalog;
    engine::Ref<engine::UIRect> rtrfBase;
    engine::Ref<engine::UIButton> buttonJump;
    engine::Vec2 press;
    float timeTapExpire = 0.0f;
    float timeDelayInput = 0.0f;
    int32_t operatingFingerId = -1;
    bool isDown = false;
    bool dragging = false;
    uint8_t disabledInputs = 0;

protected:
    void Construct() override;
    void Tick() override;

private:
    const engine::Input* InputState() const;
    // Applies the stick vector from press point p to current point c (screen points).
    void ApplyStick(engine::Vec2 p, engine::Vec2 c);
    // The ring back at rest, the knob centred, "Stop" raised.
    void Release();
    bool TimersAllowInput();
    bool BeginTouch(int32_t fingerId, engine::Vec2 position);
    // The screen point in the available area's local frame, and whether it lies within reach.
    bool LocalInReach(engine::Vec2 screenPoint, engine::Vec2& local, bool& converted) const;
    float ScreenToUnits() const;

    std::vector<EventValue> moveEvent_{EventValue("Move"), EventValue(0.0f), EventValue(0.0f)};
    std::vector<EventValue> stopEvent_{EventValue("Stop")};
};

}  // namespace game
