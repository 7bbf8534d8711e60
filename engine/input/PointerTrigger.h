#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class FieldList;

enum class PointerEventType : uint8_t {
    DOWN,   // a press landed inside the trigger
    DRAG,   // the press moved, once it has moved past the drag threshold
    UP,     // the press ended, wherever the pointer is
    CLICK,  // the press ended inside the trigger (after UP)
};

// Receives the presses of the mouse or of a finger that land inside its screen area: the
// press's DOWN, its DRAGs and its UP go to the handlers entered for them, in entry order.
// The area is a screen rectangle or any hit test its owner gives (a UI rectangle, a circle);
// where triggers overlap, the one with the highest order takes the press, and of equal
// orders the one enabled last.
class PointerTrigger : public Component {
public:
    using Handler = std::function<void(const PointerEvent&)>;
    using HitTest = std::function<bool(Vec2 screenPoint)>;

    // Data fields: "order". The handlers and the area are given by code.
    static void DescribeFields(FieldList<PointerTrigger>& f);

    void AddEntry(PointerEventType type, Handler handler);
    void ClearEntries() { entries_.clear(); }
    size_t EntryCount() const { return entries_.size(); }

    // An axis-aligned screen rectangle, min and max corners included.
    void SetScreenRect(Vec2 min, Vec2 max);
    void SetHitTest(HitTest test) { hitTest_ = std::move(test); }
    bool HasArea() const { return static_cast<bool>(hitTest_); }
    // False when no area was given.
    bool Contains(Vec2 screenPoint) const { return hitTest_ && hitTest_(screenPoint); }

    int Order() const { return order_; }
    void SetOrder(int order) { order_ = order; }

    // Calls the handlers of one type; the input system's dispatcher uses it.
    void Raise(PointerEventType type, const PointerEvent& event);

protected:
    // Heard before the entries of each event; interface controls built on a trigger (buttons,
    // scrollbars) keep their own handling here, apart from the entries code adds and clears.
    virtual void OnPointerEvent(PointerEventType /*type*/, const PointerEvent& /*event*/) {}
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Entry {
        PointerEventType type;
        Handler handler;
    };
    std::vector<Entry> entries_;
    HitTest hitTest_;
    int order_ = 0;
};

}  // namespace engine
