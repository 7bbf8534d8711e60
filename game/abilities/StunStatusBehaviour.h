#pragma once

#include <cstdint>
#include <string_view>

#include "game/abilities/ActorBuffBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The stun: the unit can neither act, attack, move nor cast while it lasts, and shows a
// looping stun effect over its head. Applied again, a running stun only gets its new time
// (and level); the unit's counters are raised once per stun and lowered once at its end.
class StunStatusBehaviour : public ActorBuffBehaviour {
public:
    static constexpr std::string_view BUFF_ID = "ST03";
    static constexpr const char* OBJECT_NAME = "StatusStun";

    StunStatusBehaviour() = default;

    // Data fields: the buff base's.
    static void DescribeFields(engine::FieldList<StunStatusBehaviour>& f);

    // A stun of `level` seconds; applying the running level again stacks it one second
    // longer, up to three. Null for a wall, or when the application was cancelled.
    static StunStatusBehaviour* ApplyOn(ActorBehaviour* target, uint8_t level);
    // A stun of `duration` seconds; a running one keeps its time when that is longer.
    static StunStatusBehaviour* ApplyOn(ActorBehaviour* target, uint8_t level, float duration);

    void Apply(bool reapply) override;
    void DeApply() override;
};

}  // namespace game
