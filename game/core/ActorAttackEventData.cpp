#include "game/core/ActorAttackEventData.h"

namespace game {

// Both kinds carry the name of the step that produced them, although they are dispatched
// as "AttackHit".
ActorAttackEventData::ActorAttackEventData(Key key, ActorRef source, ActorRef target,
                                           std::shared_ptr<ActorDamageEventData> damage,
                                           ProjectileAttribute* projectile, bool melee)
    : ActorEventData(key, std::move(source), "AttackLaunch", EventValue()),
      target_(std::move(target)),
      evtDamage_(std::move(damage)),
      projData_(projectile),
      isMelee_(melee) {}

std::shared_ptr<ActorAttackEventData> ActorAttackEventData::CreateMelee(
    ActorRef source, ActorRef target, std::shared_ptr<ActorDamageEventData> eDmg) {
    return Make<ActorAttackEventData>(std::move(source), std::move(target), std::move(eDmg),
                                      nullptr, true);
}

std::shared_ptr<ActorAttackEventData> ActorAttackEventData::CreateProjectile(
    ActorRef source, ProjectileAttribute* pData) {
    return Make<ActorAttackEventData>(std::move(source), ActorRef(), nullptr, pData, false);
}

}  // namespace game
