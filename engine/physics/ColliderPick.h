#pragma once

namespace engine {

class Collider;

// The caller's choice among the colliders a first-match query finds: the query walks its
// results in order and stops at the first collider Picks accepts.
class ColliderPick {
public:
    virtual bool Picks(Collider& collider) = 0;

protected:
    ~ColliderPick() = default;
};

}  // namespace engine
