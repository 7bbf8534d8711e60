/*
 * Builds damage records, plain or typed. The four typed factories differ only in the pair of flags
 * they hand to CreateTyped, which makes the record through Create and then sets its type; handlers
 * may afterwards change the amount, armour ratio and type on that same shared record.
 */
#include "game/core/ActorDamageEventData.h"

namespace game {

namespace {
using F = DamageType::FLAGS;
}

// The armour ratio and the type keep their member defaults, 1 and UNKNOWN. The amount is stored as
// given, with no clamp, so zero and negative values pass through.
ActorDamageEventData::ActorDamageEventData(Key key, ActorRef source, ActorRef target, float damage,
                                           EventValue data)
    : ActorEventData(key, std::move(source), "ActorDamage", std::move(data)),
      target_(std::move(target)),
      damage_(damage) {}

std::shared_ptr<ActorDamageEventData> ActorDamageEventData::Create(ActorRef source, ActorRef target,
                                                                   float damage, EventValue data) {
    return Make<ActorDamageEventData>(std::move(source), std::move(target), damage,
                                      std::move(data));
}

std::shared_ptr<ActorDamageEventData> ActorDamageEventData::CreateTyped(
    ActorRef source, ActorRef target, float damage, EventValue data, game::DamageType type) {
    auto record = Create(std::move(source), std::move(target), damage, std::move(data));
    // The constructor takes no type, so it is set here, before the record is returned and any
    // handler can see it.
    record->ChangeDamageType(type);
    return record;
}

std::shared_ptr<ActorDamageEventData> ActorDamageEventData::CreateAttack(ActorRef source,
                                                                         ActorRef target,
                                                                         float damage,
                                                                         EventValue data) {
    // Both flags go into one set: the record is ATTACK and BASIC at once.
    return CreateTyped(std::move(source), std::move(target), damage, std::move(data),
                       {F::ATTACK, F::BASIC});
}

std::shared_ptr<ActorDamageEventData> ActorDamageEventData::CreateSkill(ActorRef source,
                                                                        ActorRef target,
                                                                        float damage,
                                                                        EventValue data) {
    // Shares BASIC with CreateAttack, so a handler has to test SKILL or ATTACK to tell the two
    // apart.
    return CreateTyped(std::move(source), std::move(target), damage, std::move(data),
                       {F::SKILL, F::BASIC});
}

std::shared_ptr<ActorDamageEventData> ActorDamageEventData::CreateSkillArea(ActorRef source,
                                                                            ActorRef target,
                                                                            float damage,
                                                                            EventValue data) {
    // AREA replaces BASIC here, so a handler that looks for BASIC does not match area damage.
    return CreateTyped(std::move(source), std::move(target), damage, std::move(data),
                       {F::SKILL, F::AREA});
}

std::shared_ptr<ActorDamageEventData> ActorDamageEventData::CreateSkillPeriodic(ActorRef source,
                                                                                ActorRef target,
                                                                                float damage,
                                                                                EventValue data) {
    // ChangeDamageType replaces the whole set, so a handler that alters this type must pass SKILL
    // again to keep it.
    return CreateTyped(std::move(source), std::move(target), damage, std::move(data),
                       {F::SKILL, F::PERIODIC});
}

}  // namespace game
