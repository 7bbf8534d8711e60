#pragma once

#include "game/abilities/ActorPassiveAbilityBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game::Enemy02 {

// Passive: every blow on the zombie, of any kind, loses a share of its damage before armour;
// a larger share once the zombie's health is down to enhanceThreshold.
class IronHideAbilityBehaviour : public ActorPassiveAbilityBehaviour {
public:
    // Data fields: the ability's, "enhanceThreshold" (health fraction), "damageReduction" and
    // "damageReductionEnhanced" (fractions 0..1).
    static void DescribeFields(engine::FieldList<IronHideAbilityBehaviour>& f);

    // Works through the zombie's events only: it rests out of the frame's ticks.
    IronHideAbilityBehaviour();

    void Acquire() override;
    void Deacquire() override;
    // The zombie's "DamageBeforeReduction".
    void TakeDamageHandler(ActorEventData& eventData);

    float enhanceThreshold = 0.0f;
    float damageReduction = 0.0f;
    float damageReductionEnhanced = 0.0f;

private:
    ActorBehaviour::Handler Hook();
    bool hooked_ = false;
};

}  // namespace game::Enemy02
