/*
 * Strengthens melee hits by changing the attack's damage record while "AttackHit" is being
 * handled. Acquire hooks the handler on the caster and Deacquire takes it off, with `hooked_`
 * keeping the two in step. The handler raises the damage first, for whatever was struck, and then
 * lowers the armour ratio if that was a zombie.
 */
#include "game/abilities/MeleeMasteryAbilityBehaviour.h"

#include <algorithm>

#include "engine/data/FieldList.h"
#include "game/actor/ZombieAttribute.h"
#include "game/core/ActorAttackEventData.h"
#include "game/core/ActorDamageEventData.h"

namespace game::HeroBrak {

namespace {

// Modifiers of an actor's events run before its own handling.
constexpr int32_t MODIFIER_PRIORITY = 100;

}  // namespace

void MeleeMasteryAbilityBehaviour::DescribeFields(
    engine::FieldList<MeleeMasteryAbilityBehaviour>& f) {
    using M = MeleeMasteryAbilityBehaviour;
    f.Inherit<ActorPassiveAbilityBehaviour>()
        .Add("meleeDamageBonus", &M::meleeDamageBonus)
        .Add("armorPiercing", &M::armorPiercing)
        .Add("armorPiercingLarge", &M::armorPiercingLarge)
        .Check([](const M& m) {
            const bool negative =
                m.meleeDamageBonus < 0.0f || m.armorPiercing < 0.0f || m.armorPiercingLarge < 0.0f;
            return negative ? "melee mastery values must not be negative" : "";
        });
}

ActorBehaviour::Handler MeleeMasteryAbilityBehaviour::Hook() {
    return ActorBehaviour::Handler::Bind(this, &MeleeMasteryAbilityBehaviour::MeleeAttackHandler);
}

void MeleeMasteryAbilityBehaviour::Acquire() {
    ActorPassiveAbilityBehaviour::Acquire();
    ActorBehaviour* owner = caster.Get();
    // With no caster the flag stays false, so a later Acquire can still hook.
    if (hooked_ || owner == nullptr) {
        return;
    }
    owner->AddPriorityEventHandler("AttackHit", Hook(), MODIFIER_PRIORITY);
    hooked_ = true;
}

void MeleeMasteryAbilityBehaviour::Deacquire() {
    if (!hooked_) {
        return;
    }
    if (ActorBehaviour* owner = caster.Get()) {
        owner->RemovePriorityEventHandler("AttackHit", Hook());
    }
    hooked_ = false;
}

void MeleeMasteryAbilityBehaviour::MeleeAttackHandler(ActorEventData& evt) {
    auto* attack = dynamic_cast<ActorAttackEventData*>(&evt);
    if (attack == nullptr || !attack->IsMelee() || attack->DamageData() == nullptr) {
        return;
    }
    // A reference to the attack's own record, so the changes reach whoever reads the attack after
    // this handler.
    ActorDamageEventData& hit = *attack->DamageData();
    // A bonus of 0.2 turns 100 damage into 120.
    hit.SetDamage(hit.Damage() * (1.0f + meleeDamageBonus));
    const ActorBehaviour* struck = attack->Target();
    const auto* zombie = struck != nullptr ? struck->GetAttribute<ZombieAttribute>() : nullptr;
    // A target without a zombie's attributes has no size to choose a piercing by; it keeps its
    // armour ratio but takes the raised damage.
    if (zombie == nullptr) {
        return;
    }
    const float piercing = zombie->zombieSize == GameConstants::ZOMBIE_SIZE::LARGE
                               ? armorPiercingLarge
                               : armorPiercing;
    if (piercing > 0.0f) {
        // A ratio of 1.0 with piercing 0.3 becomes 0.7; a ratio of 0.2 would fall to -0.1 and is
        // held at 0.
        hit.SetArmorRatio(std::max(hit.ArmorRatio() - piercing, 0.0f));
    }
}

}  // namespace game::HeroBrak
