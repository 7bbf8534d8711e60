#pragma once

#include "game/abilities/ActorPassiveAbilityBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game::HeroBrak {

// The hero's melee mastery, a passive: his melee hits strike harder and let less of a
// zombie's armour apply, more so for a large zombie. Ranged hits are left alone.
class MeleeMasteryAbilityBehaviour : public ActorPassiveAbilityBehaviour {
public:
    MeleeMasteryAbilityBehaviour() = default;

    // Data fields: the ability's, "meleeDamageBonus", "armorPiercing" and
    // "armorPiercingLarge" (fractions, none negative).
    static void DescribeFields(engine::FieldList<MeleeMasteryAbilityBehaviour>& f);

    // Hooks the owner's "AttackHit" as a modifier; once, however often it is called.
    void Acquire() override;
    void Deacquire() override;
    // The owner's "AttackHit": a melee hit's damage grows and its armour ratio falls, never
    // below 0 (armour never adds damage).
    void MeleeAttackHandler(ActorEventData& evt);

    // Share of damage added to a melee hit.
    float meleeDamageBonus = 0.0f;
    // Armour ratio taken off a hit on a small or medium zombie, and on a large one.
    float armorPiercing = 0.0f;
    float armorPiercingLarge = 0.0f;

    bool Hooked() const { return hooked_; }

private:
    ActorBehaviour::Handler Hook();

    bool hooked_ = false;
};

}  // namespace game::HeroBrak
