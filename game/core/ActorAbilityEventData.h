#pragma once

#include <memory>

#include "engine/math/Vec3.h"
#include "game/core/ActorEventData.h"

namespace game {

class ActorAbilityBehaviour;

// An ability being cast by `source`: instantly, on a target actor or at a point.
class ActorAbilityEventData : public ActorEventData {
public:
    using AbilityHandle = engine::Ref<ActorAbilityBehaviour>;

    ActorAbilityEventData(Key, ActorRef caster, AbilityHandle ability, ActorRef target,
                          engine::Vec3 targetPoint);

    static std::shared_ptr<ActorAbilityEventData> CreateInstant(ActorRef caster,
                                                                AbilityHandle ability);
    static std::shared_ptr<ActorAbilityEventData> CreateTarget(ActorRef caster,
                                                               AbilityHandle ability,
                                                               ActorRef target);
    static std::shared_ptr<ActorAbilityEventData> CreatePoint(ActorRef caster,
                                                              AbilityHandle ability,
                                                              engine::Vec3 targetPoint);

    // The target actor; null unless the cast is targeted.
    template <class A = ActorBehaviour>
    requires std::is_same_v<A, ActorBehaviour> A* Target() const { return RefAs<A>(target_); }
    const ActorRef& TargetRef() const { return target_; }
    template <class B = ActorAbilityBehaviour>
    requires std::is_same_v<B, ActorAbilityBehaviour> B* Ability() const {
        const engine::Ref<B>& typed = ability_;
        return typed.Get();
    }
    const AbilityHandle& AbilityRef() const { return ability_; }
    // Zero unless the cast is aimed at a point.
    const engine::Vec3& TargetPoint() const { return targetPoint_; }

private:
    AbilityHandle ability_;
    ActorRef target_;
    engine::Vec3 targetPoint_;
};

}  // namespace game
