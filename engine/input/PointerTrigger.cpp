#include "engine/input/PointerTrigger.h"

#include "engine/data/FieldList.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

InputSystem* SystemOf(const Component& c) {
    World* world = c.OwnerWorld();
    return world != nullptr ? world->FindSystem<InputSystem>() : nullptr;
}

}  // namespace

void PointerTrigger::DescribeFields(FieldList<PointerTrigger>& f) {
    f.Add("order", &PointerTrigger::order_);
}

void PointerTrigger::AddEntry(PointerEventType type, Handler handler) {
    entries_.push_back({type, std::move(handler)});
}

void PointerTrigger::SetScreenRect(Vec2 min, Vec2 max) {
    hitTest_ = [min, max](Vec2 p) {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    };
}

// Handlers may add or clear entries of this trigger: the walk goes by index up to the current
// end, and calls a copy of each handler so that clearing the entries cannot destroy the one
// that is running.
void PointerTrigger::Raise(PointerEventType type, const PointerEvent& event) {
    OnPointerEvent(type, event);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].type == type && entries_[i].handler) {
            Handler handler = entries_[i].handler;
            handler(event);
        }
    }
}

void PointerTrigger::OnEnabled() {
    if (InputSystem* system = SystemOf(*this)) {
        system->Pointers().Register(this);
    }
}

void PointerTrigger::OnDisabled() {
    if (InputSystem* system = SystemOf(*this)) {
        system->Pointers().Unregister(this);
    }
}

}  // namespace engine
