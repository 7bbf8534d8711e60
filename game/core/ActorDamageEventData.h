#pragma once

#include <memory>

#include "game/core/ActorEventData.h"
#include "game/core/DamageType.h"

namespace game {

// One amount of damage or healing for `target`, caused by `source`. Handlers may scale the
// amount, lower the share of armour that applies (armour pierce) or replace the damage type.
class ActorDamageEventData : public ActorEventData {
public:
    ActorDamageEventData(Key, ActorRef source, ActorRef target, float damage, EventValue data);

    // A record named "ActorDamage" with an empty damage type and the full armour ratio.
    static std::shared_ptr<ActorDamageEventData> Create(ActorRef source, ActorRef target,
                                                        float damage, EventValue data = {});
    // As Create, typed: ATTACK|BASIC, SKILL|BASIC, SKILL|AREA and SKILL|PERIODIC.
    static std::shared_ptr<ActorDamageEventData> CreateAttack(ActorRef source, ActorRef target,
                                                              float damage, EventValue data = {});
    static std::shared_ptr<ActorDamageEventData> CreateSkill(ActorRef source, ActorRef target,
                                                             float damage, EventValue data = {});
    static std::shared_ptr<ActorDamageEventData> CreateSkillArea(ActorRef source, ActorRef target,
                                                                 float damage,
                                                                 EventValue data = {});
    static std::shared_ptr<ActorDamageEventData> CreateSkillPeriodic(ActorRef source,
                                                                     ActorRef target, float damage,
                                                                     EventValue data = {});

    // The actor that receives the damage or healing.
    template <class A = ActorBehaviour>
    requires std::is_same_v<A, ActorBehaviour> A* Target() const { return RefAs<A>(target_); }
    const ActorRef& TargetRef() const { return target_; }
    float Damage() const { return damage_; }
    void SetDamage(float damage) { damage_ = damage; }
    // The share of the receiver's armour reduction that applies; 1 by default.
    float ArmorRatio() const { return armorRatio_; }
    void SetArmorRatio(float ratio) { armorRatio_ = ratio; }
    game::DamageType DamageType() const { return damageType_; }
    // Replaces the whole set.
    void ChangeDamageType(game::DamageType newType) { damageType_ = newType; }

private:
    static std::shared_ptr<ActorDamageEventData> CreateTyped(ActorRef source, ActorRef target,
                                                             float damage, EventValue data,
                                                             game::DamageType type);

    ActorRef target_;
    float damage_;
    float armorRatio_ = 1.0f;
    game::DamageType damageType_ = game::DamageType::UNKNOWN;
};

}  // namespace game
