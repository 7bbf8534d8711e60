#pragma once

#include "engine/anim/KeyframeAnimation.h"
#include "engine/anim/TrackSubscription.h"
#include "game/abilities/ActorAbilityBehaviour.h"

namespace engine {
class TrackPlayback;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The hero's repair of a wall segment: while he hammers (his cast animation), each
// "skill_point" cue mends a quarter of the repair, a share of the segment's maximum health.
// The repair ends with his channel, and at once when the segment falls.
class RepairWallAbilityBehaviour : public ActorAbilityBehaviour {
public:
    // Phase of `transition` while hammering.
    static constexpr uint8_t HAMMERING = 1;
    // Each cue mends this share of one repair.
    static constexpr float SHARE_PER_CUE = 0.25f;

    RepairWallAbilityBehaviour() = default;

    // Data fields: the ability's and "repairAmount" (share of the wall's maximum health, 0
    // or more).
    static void DescribeFields(engine::FieldList<RepairWallAbilityBehaviour>& f);

    using ActorAbilityBehaviour::Construct;
    // Needs a unit caster, whose skeleton cues it hears.
    void Construct(ActorBehaviour* owner) override;
    // Starts the cooldown and the hammering on `target` (the wall).
    void CastTarget(ActorBehaviour* target) override;
    // A cue of the caster's skeleton.
    virtual void AnimationEventHandler(engine::TrackPlayback& entry,
                                       const engine::KeyframeAnimation::Cue& event);

    // Share of the wall's maximum health one repair restores.
    float repairAmount = 0.0f;
    // Health restored per cue, computed by CastTarget.
    float repairPerTick = 0.0f;

protected:
    // The base countdowns; a repair whose wall has fallen stops.
    void Tick() override;
    void Destruct() override;

private:
    engine::TrackSubscription cues_;
};

}  // namespace game
