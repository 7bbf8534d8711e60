#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"

namespace game {

class ActorBehaviour;

// One order of an AI: a verb ("idle", "patrol", "move", "attack") with a target actor, a
// target point, or neither. A value type; each order made by Create has an identity of its
// own, so the AI can tell two equal-looking orders apart when it finishes one.
class ActorOrder {
public:
    ActorOrder() = default;

    static ActorOrder Create(std::string order);
    static ActorOrder Create(std::string order, ActorBehaviour* targetActor);
    static ActorOrder Create(std::string order, const engine::Vec3& targetLocation);

    // True when the verb is strOrder and, unless targ is null, the order is aimed at targ.
    bool Is(std::string_view strOrder, const ActorBehaviour* targ = nullptr) const;
    // The same order: made by the same Create call (or a copy of it).
    bool SameOrderAs(const ActorOrder& other) const { return serial_ == other.serial_; }

    // The target actor, or null when there is none or it has been destroyed.
    ActorBehaviour* Target() const { return orderTarget.Get(); }
    bool HasLocation() const { return orderLocation.has_value(); }

    std::string order;
    engine::Ref<ActorBehaviour> orderTarget;
    std::optional<engine::Vec3> orderLocation;

private:
    explicit ActorOrder(std::string verb);

    uint64_t serial_ = 0;
};

}  // namespace game
