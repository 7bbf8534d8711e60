#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The base of every attribute record: the component on an actor's scene object that holds
// its template data and its derived combat values. This base holds who owns the actor.
class ActorAttribute : public engine::Component {
public:
    ActorAttribute() = default;

    // Data fields: "ownerId", "persistent".
    static void DescribeFields(engine::FieldList<ActorAttribute>& f);

    // Equal ids mean the same owner; pairs of ids may be allied.
    std::string ownerId;
    // Template data that no rule reads.
    bool persistent = false;

protected:
    // Tells the roster: lists of records taken from it are out of date.
    void OnDestroyed() override;
};

}  // namespace game
