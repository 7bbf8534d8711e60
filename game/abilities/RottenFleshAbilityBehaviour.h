#pragma once

#include <cstdint>

#include "game/abilities/ActorPassiveAbilityBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game::Enemy01 {

// Passive: a melee blow on the zombie may sink into rotten flesh and lose part of its damage.
class RottenFleshAbilityBehaviour : public ActorPassiveAbilityBehaviour {
public:
    RottenFleshAbilityBehaviour();

    // Data fields: the ability's, "chanceToBlock" (percent) and "damageReduction" (0..1).
    static void DescribeFields(engine::FieldList<RottenFleshAbilityBehaviour>& f);

    void Acquire() override;
    void Deacquire() override;
    // The zombie's "DamageBeforeReduction".
    virtual void TakeDamageHandler(ActorEventData& eventData);

    uint8_t chanceToBlock = 0;
    float damageReduction = 0.0f;

private:
    ActorBehaviour::Handler Hook();
    bool hooked_ = false;
};

}  // namespace game::Enemy01
