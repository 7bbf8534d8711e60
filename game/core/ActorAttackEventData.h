#pragma once

#include <memory>

#include "game/core/ActorDamageEventData.h"
#include "game/core/ActorEventData.h"

namespace game {

class ProjectileAttribute;

// One landed attack seen from the attacker: a melee hit on `target` with the damage record
// that will be sent to it, or a projectile's touch (source is the projectile, and the record
// carries the projectile's attributes instead of a target).
class ActorAttackEventData : public ActorEventData {
public:
    // A record may outlive the projectile that produced it.
    using ProjectileRef = engine::Ref<ProjectileAttribute>;

    ActorAttackEventData(Key, ActorRef source, ActorRef target,
                         std::shared_ptr<ActorDamageEventData> damage, ProjectileRef projectile,
                         bool melee);

    static std::shared_ptr<ActorAttackEventData> CreateMelee(
        ActorRef source, ActorRef target, std::shared_ptr<ActorDamageEventData> eDmg);
    static std::shared_ptr<ActorAttackEventData> CreateProjectile(ActorRef source,
                                                                  ProjectileRef pData);

    // The actor hit; null for projectile records.
    template <class A = ActorBehaviour>
    requires std::is_same_v<A, ActorBehaviour> A* Target() const { return RefAs<A>(target_); }
    const ActorRef& TargetRef() const { return target_; }
    // The damage record for the target; null for projectile records.
    const std::shared_ptr<ActorDamageEventData>& DamageData() const { return evtDamage_; }
    // The projectile's attributes, owned by the projectile; null for melee records and once
    // the projectile is gone. A template so that this header needs no complete type.
    template <class P = ProjectileAttribute>
    requires std::is_same_v<P, ProjectileAttribute> P* ProjData() const { return projData_.Get(); }
    bool IsMelee() const { return isMelee_; }
    void SetIsMelee(bool melee) { isMelee_ = melee; }

private:
    ActorRef target_;
    std::shared_ptr<ActorDamageEventData> evtDamage_;
    ProjectileRef projData_;
    bool isMelee_;
};

}  // namespace game
