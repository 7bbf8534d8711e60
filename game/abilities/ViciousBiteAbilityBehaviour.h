#pragma once

#include "engine/anim/KeyframeAnimation.h"
#include "engine/anim/TrackSubscription.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/core/FloatRange.h"

namespace engine {
class TrackPlayback;
template <class T>
class FieldList;
}  // namespace engine

namespace game::Enemy01 {

// Active, aimed at a unit: the zombie lunges and bites at the first "attack_point" cue of its
// animations after the cast, for a random damage of biteDamage, shows two claw marks at its
// mouth and leaves the target bleeding for the ability's duration when it survives.
class ViciousBiteAbilityBehaviour : public ActorAbilityBehaviour {
public:
    ViciousBiteAbilityBehaviour();

    static constexpr const char* EFFECT_POINT = "off_fire";

    // Data fields: the ability's and "biteDamage" ({"min", "max"}).
    static void DescribeFields(engine::FieldList<ViciousBiteAbilityBehaviour>& f);

    using ActorAbilityBehaviour::Construct;
    // Needs a unit caster; listens to its skeleton's cues.
    void Construct(ActorBehaviour* owner) override;
    void CastTarget(ActorBehaviour* target) override;
    virtual void AnimationEventHandler(engine::TrackPlayback& entry,
                                       const engine::KeyframeAnimation::Cue& event);

    FloatRange biteDamage;

protected:
    void Destruct() override;

private:
    void ShowClaws();

    engine::TrackSubscription subscription_;
};

}  // namespace game::Enemy01
