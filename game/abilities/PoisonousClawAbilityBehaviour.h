#pragma once

#include <cstdint>

#include "game/abilities/ActorPassiveAbilityBehaviour.h"
#include "game/actor/TargetCategory.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game::Enemy01 {

// Passive: each melee strike of the zombie that reaches a living ground actor may poison it
// for the ability's duration.
class PoisonousClawAbilityBehaviour : public ActorPassiveAbilityBehaviour {
public:
    PoisonousClawAbilityBehaviour();

    // Who the claw can poison.
    static const TargetCategory TARGET_ALLOWED;

    // Data fields: the ability's and "chanceToPoison" (percent; a draw 0..99 at or below it
    // poisons).
    static void DescribeFields(engine::FieldList<PoisonousClawAbilityBehaviour>& f);

    void Acquire() override;
    void Deacquire() override;
    // The zombie's "AttackHit".
    void MeleeAttackHandler(ActorEventData& eventData);

    uint8_t chanceToPoison = 0;

private:
    ActorBehaviour::Handler Hook();
    bool hooked_ = false;
};

}  // namespace game::Enemy01
