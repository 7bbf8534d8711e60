#pragma once

#include <cstdint>
#include <string_view>

#include "game/abilities/ActorBuffBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The knock-down: the unit lies on the ground, unable to act, attack, move or cast, without an
// effect of its own. It stacks and refreshes like the stun; the unit's counters are raised
// once per knock-down and lowered once at its end.
class KnockStatusBehaviour : public ActorBuffBehaviour {
public:
    static constexpr std::string_view BUFF_ID = "ST01";
    static constexpr const char* OBJECT_NAME = "StatusKnock";

    KnockStatusBehaviour() = default;

    // Data fields: the buff base's.
    static void DescribeFields(engine::FieldList<KnockStatusBehaviour>& f);

    // A knock-down of `level` seconds; applying the running level again stacks it one second
    // longer, up to three. Null for a wall, or when the application was cancelled.
    static KnockStatusBehaviour* ApplyOn(ActorBehaviour* target, uint8_t level);
    // A knock-down of `duration` seconds; a running one keeps its time when that is longer.
    static KnockStatusBehaviour* ApplyOn(ActorBehaviour* target, uint8_t level, float duration);

    // Ending is the buff base's: it lowers what the first apply raised.
    void Apply(bool reapply) override;
};

}  // namespace game
