#pragma once

#include "game/abilities/ActorAbilityBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game::Enemy01 {

// Active, aimed at a unit: the zombie grabs its target, holding it in place (immobilised for
// the ability's duration), and claws it once a second while its channel lasts, for
// baseDamage + incrementDamage x the target's level each time. The clawing stops when either
// of them dies.
class StraggleAbilityBehaviour : public ActorAbilityBehaviour {
public:
    static constexpr float CLAW_INTERVAL = 1.0f;
    static constexpr const char* EFFECT_POINT = "ref_chest";

    // Data fields: the ability's, "baseDamage" and "incrementDamage".
    static void DescribeFields(engine::FieldList<StraggleAbilityBehaviour>& f);

    StraggleAbilityBehaviour();

    void CastTarget(ActorBehaviour* target) override;

    float baseDamage = 0.0f;
    float incrementDamage = 0.0f;
    // Set by each cast from the target's level.
    float damagePerSecond = 0.0f;

protected:
    void Tick() override;
    // The clawing, from the cast until the cast stops or finishes.
    bool KeepsTicking() const override { return transition != 0; }

private:
    void Claw(ActorBehaviour& zombie, ActorBehaviour& target);
};

}  // namespace game::Enemy01
