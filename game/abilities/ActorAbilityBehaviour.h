#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/EnumMember.h"
#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "game/actor/TargetCategory.h"
#include "game/core/BehaviourBase.h"
#include "game/core/OneArgEvent.h"

namespace engine {
class AudioClip;
class AudioSource;
struct ShapeSprite;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorBehaviour;

// What every skill, item and passive of the hero and the zombies shares: the tuning values of
// its template, the running cooldown and duration timers with their finish callbacks, and a
// phase counter (`transition`, 0 = idle) with its timer for the concrete ability's own
// sequencing. Each ability is a behaviour on its own scene object under its unit's
// "Abilities" node; the unit makes it live with Construct(caster) when the unit becomes ready.
//
// The unit runs the wind-up, the "CastAbility" event and the channel, then calls the cast
// operation matching `castType` and FinishCast; the concrete ability starts its cooldown,
// takes a charge and sets its first phase in that cast operation.
//
// Concrete abilities that override Construct(caster) bring the engine's set-up step back into
// scope with `using ActorAbilityBehaviour::Construct;`.
class ActorAbilityBehaviour : public BehaviourBase {
public:
    enum class CAST_TYPE : int32_t { INSTANT = 0, UNIT_TARGET = 1, GROUND_TARGET = 2 };
    // The finish callbacks carry the ability they come from.
    using FinishEvent = OneArgEvent<ActorAbilityBehaviour&>;
    // castingTime value meaning: cast at once, without entering the ability state.
    static constexpr float CAST_AT_ONCE = -1.0f;

    // Data fields, for the concrete abilities to inherit: the template values below, from
    // "abilityId" to "allowedTargets" ("abilityIcon" is a sprite record).
    static void DescribeFields(engine::FieldList<ActorAbilityBehaviour>& f);

    ActorBehaviour* Caster() const;
    bool InCooldown() const { return timeEndCooldown > 0.0f; }
    // Remaining over full cooldown: 1 just after the start, falling to 0; 0 for an ability
    // without a positive cooldown.
    float CooldownPercent() const;
    // The remaining cooldown rounded to the nearest whole second (halves away from zero).
    float CooldownRemaining() const;
    float Cooldown() const { return cooldown; }
    // A use is left, or the ability has no charges at all; the cooldown is not part of it.
    bool CanBeUsed() const { return maximumCharges == 0 || currentCharges != 0; }

    // Binds the caster and the audio source of the ability's own object.
    virtual void Construct(ActorBehaviour* owner);
    // The cast operations; each concrete ability overrides the one of its cast type.
    virtual void Cast();
    virtual void CastTarget(ActorBehaviour* target);
    virtual void CastGround(engine::Vec3 location);
    // Ends the cooldown now and tells the cooldown subscribers, running or not.
    virtual void ResetCooldown();
    // Ends a running duration now and tells the duration subscribers.
    virtual void Expire();
    // Ends the cooldown now without telling anyone.
    virtual void Refresh();
    virtual void CooldownFinish();
    virtual void DurationEnd();
    // The channel is over: the ability's own sequence ends.
    virtual void FinishCast();
    // Interrupts the cast: a caster that can act and is casting goes back to idle; the
    // ability's sequence ends in any case.
    virtual void StopCast();

    // Gives the ability's audio source another clip; nothing without a source.
    void ChanceAudioClip(std::shared_ptr<const engine::AudioClip> clip);
    void StartCooldown();
    // Starts the cooldown at `offset` seconds, held within 0 .. cooldown.
    void StartCooldown(float offset);
    void StartDuration();

    // --- Running timers, first in the object: every ability is ticked each frame, and most
    // ticks read only these.
    uint8_t currentCharges = 0;
    // Remaining cooldown and duration in seconds; 0 = none. Started through StartCooldown and
    // StartDuration, which wake an ability resting between casts.
    float timeEndCooldown = 0.0f;
    float timeEndDuration = 0.0f;
    // Phase of the concrete ability's sequence; 0 = not in progress.
    uint8_t transition = 0;
    float timeTransition = 0.0f;

    // --- Template values
    std::string abilityId;
    std::string abilityName;
    std::shared_ptr<const engine::ShapeSprite> abilityIcon;
    CAST_TYPE castType = CAST_TYPE::INSTANT;
    // Played on the main track while casting; the backswing is queued after it when set.
    std::string castAnimation;
    std::string backswingAnimation;
    // Width of area hits (a box of areaOfEffect x areaOfEffect * 0.5).
    float areaOfEffect = 0.0f;
    float castRange = 0.0f;
    float cooldown = 0.0f;
    float duration = 0.0f;
    // Wind-up before the cast call; CAST_AT_ONCE casts without the ability state.
    float castingTime = 0.0f;
    // Time the unit stays in the ability state after the cast call.
    float channelTime = 0.0f;
    // Uses before a refill; 0 = unlimited.
    uint8_t maximumCharges = 0;
    TargetCategory allowedTargets = TargetCategory::NONE;

    // --- Running state
    // Scan results of the abilities that hit areas.
    std::vector<ActorBehaviour*> listHits;
    engine::Ref<engine::AudioSource> soundFx;
    engine::Ref<ActorBehaviour> castTarget;
    FinishEvent OnCooldownFinish;
    FinishEvent OnDurationEnd;

protected:
    ActorAbilityBehaviour() = default;

    // The engine's set-up step does nothing here: an ability comes to life with its caster.
    using BehaviourBase::Construct;
    // Counts the cooldown and the duration down by the scaled frame time and tells the
    // subscribers when each reaches 0. Concrete abilities that override it call it first.
    void Tick() override;
    // Plays a sound through the sound manager; nothing without a source or a manager.
    static void PlaySound(engine::AudioSource* sound);
    // For abilities whose whole tick is the cooldown and duration countdown: with neither
    // running, the ability rests out of the frame's ticks until a timer is started again.
    // Thousands of zombies carry several such abilities that wait between casts.
    void RestWhenIdle() { restsWhenIdle_ = true; }
    // True while the concrete ability's own tick has work besides the two timers (a channel
    // that strikes on its own clock); a resting ability stays awake meanwhile.
    virtual bool KeepsTicking() const { return false; }

    engine::Ref<ActorBehaviour> caster;

private:
    bool restsWhenIdle_ = false;
};

constexpr std::array<engine::EnumMember<ActorAbilityBehaviour::CAST_TYPE>, 3> EnumMembers(
    ActorAbilityBehaviour::CAST_TYPE) {
    using C = ActorAbilityBehaviour::CAST_TYPE;
    return {{{"INSTANT", C::INSTANT},
             {"UNIT_TARGET", C::UNIT_TARGET},
             {"GROUND_TARGET", C::GROUND_TARGET}}};
}

}  // namespace game
