#pragma once

#include "engine/anim/KeyframeAnimation.h"
#include "engine/anim/TrackSubscription.h"
#include "engine/object/Ref.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/actor/ProjectileAttribute.h"
#include "game/core/OneArgEvent.h"

namespace engine {
class TrackPlayback;
template <class T>
class FieldList;
}  // namespace engine

namespace game {
class ActorDamageEventData;
class UnitBehaviour;
}  // namespace game

namespace game::Enemy02 {

// Active, aimed at a unit: at the "skill_point" cue of the cast the zombie hurls a rock in an
// arc from its hand to where the target stood. The rock hits nothing in flight; where it
// lands, every living ground enemy in a box of areaOfEffect x areaOfEffect / 2 takes
// throwDamage and, when it survives, a 1-second stun (longer when stuns repeat).
class PowerThrowAbilityBehaviour : public ActorAbilityBehaviour {
public:
    static constexpr float ROCK_SPEED = 10.0f;
    // Extra height of the arc's middle point above launch height + range share.
    static constexpr float ARC_LIFT = 0.5f;
    static constexpr uint8_t STUN_LEVEL = 1;

    PowerThrowAbilityBehaviour();
    ~PowerThrowAbilityBehaviour() override;

    // Data fields: the ability's and "throwDamage".
    static void DescribeFields(engine::FieldList<PowerThrowAbilityBehaviour>& f);

    using ActorAbilityBehaviour::Construct;
    // Needs a unit caster; listens to its skeleton's cues and aims at living ground enemies.
    void Construct(ActorBehaviour* owner) override;
    void CastTarget(ActorBehaviour* target) override;
    virtual void AnimationEventHandler(engine::TrackPlayback& entry,
                                       const engine::KeyframeAnimation::Cue& event);
    // The rock landed: its datum is the projectile.
    void HitContactHandler(ActorDamageEventData& record);

    // The launch data of a throw from the caster at `target`, as the cue sends it.
    ProjectileAttribute::BuildData MakeBuildData(const ActorBehaviour& target) const;

    float throwDamage = 0.0f;
    engine::Ref<UnitBehaviour> unit;

protected:
    void Destruct() override;

private:
    void Throw();

    engine::TrackSubscription subscription_;
    // The landing callback every rock of this ability shares, made once.
    OneArgEvent<ActorDamageEventData&> contactEvent_;
};

}  // namespace game::Enemy02
