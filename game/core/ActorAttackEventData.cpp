/*
 * Builds both kinds of attack record through one constructor, each factory leaving empty what its
 * kind lacks. Handlers should check IsMelee, or test for null, before they read the target, the
 * damage record or the projectile.
 */
#include "game/core/ActorAttackEventData.h"

namespace game {

// Both kinds carry the name of the step that produced them, although they are dispatched
// as "AttackHit".
ActorAttackEventData::ActorAttackEventData(Key key, ActorRef source, ActorRef target,
                                           std::shared_ptr<ActorDamageEventData> damage,
                                           ProjectileRef projectile, bool melee)
    : ActorEventData(key, std::move(source), "AttackLaunch", EventValue()),
      target_(std::move(target)),
      evtDamage_(std::move(damage)),
      projData_(std::move(projectile)),
      isMelee_(melee) {}

std::shared_ptr<ActorAttackEventData> ActorAttackEventData::CreateMelee(
    ActorRef source, ActorRef target, std::shared_ptr<ActorDamageEventData> eDmg) {
    // The damage record is shared, not copied, so a change made through DamageData also reaches
    // whoever else holds eDmg.
    return Make<ActorAttackEventData>(std::move(source), std::move(target), std::move(eDmg),
                                      ProjectileRef(), true);
}

std::shared_ptr<ActorAttackEventData> ActorAttackEventData::CreateProjectile(ActorRef source,
                                                                             ProjectileRef pData) {
    // With no target or damage here, handlers work from the projectile's attributes, which can
    // read null later.
    return Make<ActorAttackEventData>(std::move(source), ActorRef(), nullptr, std::move(pData),
                                      false);
}

}  // namespace game
