#pragma once

#include "engine/scene/Component.h"

namespace game {

class ContactSource3D;

// Implemented by a component that hears of the 3D trigger contacts reported by the contact
// source on its own object.
class ContactListener3D {
public:
    virtual void ContactBegan3D(ContactSource3D& own, engine::Component& other) = 0;
    virtual void ContactEnded3D(ContactSource3D& own, engine::Component& other) = 0;

protected:
    ~ContactListener3D() = default;
};

}  // namespace game
