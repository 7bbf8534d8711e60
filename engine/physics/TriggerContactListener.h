#pragma once

namespace engine {

class Collider;

// Implemented by a component that wants to hear of the trigger contacts of the colliders on
// its own scene object. A contact is a pair of overlapping colliders of which at least one is
// a trigger, on layers that meet; both sides' listeners hear of it. The physics keeps only
// pairs with a listener on at least one side, so its presence is what makes contacts exist. Beginnings, and endings by separation, arrive once per
// frame after the ticks. A collider that is disabled or deactivated ends its contacts at that
// moment, one that is destroyed when the destruction happens at the end of the frame. Only
// active and enabled listeners are called, so a listener on a departing object hears nothing.
class TriggerContactListener {
public:
    // `own` is the collider on the listener's object, `other` the one it touches.
    virtual void TriggerContactBegan(Collider& own, Collider& other) = 0;
    virtual void TriggerContactEnded(Collider& own, Collider& other) = 0;

protected:
    ~TriggerContactListener() = default;
};

}  // namespace engine
