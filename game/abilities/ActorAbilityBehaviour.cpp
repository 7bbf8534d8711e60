/*
 * Keeps the state that abilities share: two countdown timers, a phase counter and the caster.
 * Construct binds the caster and the audio source; the start methods set a timer and wake the
 * ability's ticks; Tick counts the timers down, reports the end of each through a virtual method
 * that invokes its event, and may put an idle ability back to sleep. The cast operations are empty
 * here, and ending a cast resets the phase but leaves both timers running.
 */
#include "game/abilities/ActorAbilityBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "engine/render/ShapeSprite.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/UnitBehaviour.h"
#include "game/audio/SoundManager.h"

namespace game {

void ActorAbilityBehaviour::DescribeFields(engine::FieldList<ActorAbilityBehaviour>& f) {
    using A = ActorAbilityBehaviour;
    f.Add("abilityId", &A::abilityId)
        .Add("abilityName", &A::abilityName)
        .Add("abilityIcon", &A::abilityIcon)
        .Add("castType", &A::castType)
        .Add("castAnimation", &A::castAnimation)
        .Add("backswingAnimation", &A::backswingAnimation)
        .Add("areaOfEffect", &A::areaOfEffect)
        .Add("castRange", &A::castRange)
        .Add("cooldown", &A::cooldown)
        .Add("duration", &A::duration)
        .Add("castingTime", &A::castingTime)
        .Add("channelTime", &A::channelTime)
        .Add("maximumCharges", &A::maximumCharges)
        .Add("allowedTargets", &A::allowedTargets)
        .Check([](const A& a) {
            // Any other negative wind-up would be taken for a real one and never end.
            const bool castingTimeOk = a.castingTime >= 0.0f || a.castingTime == CAST_AT_ONCE;
            return castingTimeOk ? "" : "castingTime must be -1 (cast at once) or 0 or more";
        });
}

ActorBehaviour* ActorAbilityBehaviour::Caster() const {
    return caster.Get();
}

float ActorAbilityBehaviour::CooldownPercent() const {
    // With 2 of 8 seconds left this is 0.25; the test avoids dividing by a zero cooldown.
    return cooldown > 0.0f ? timeEndCooldown / cooldown : 0.0f;
}

float ActorAbilityBehaviour::CooldownRemaining() const {
    // With 0.4 seconds left this gives 0 although InCooldown() still holds.
    return std::round(timeEndCooldown);
}

void ActorAbilityBehaviour::Construct(ActorBehaviour* owner) {
    caster = owner;
    soundFx = Owner()->FindComponent<engine::AudioSource>();
}

void ActorAbilityBehaviour::Cast() {}
void ActorAbilityBehaviour::CastTarget(ActorBehaviour*) {}
void ActorAbilityBehaviour::CastGround(engine::Vec3) {}

void ActorAbilityBehaviour::ResetCooldown() {
    // Cleared before the callback, so a listener that starts the cooldown again keeps its new
    // value.
    timeEndCooldown = 0.0f;
    CooldownFinish();
}

void ActorAbilityBehaviour::Expire() {
    // The guard keeps a second call from reporting the same end twice.
    if (timeEndDuration != 0.0f) {
        timeEndDuration = 0.0f;
        DurationEnd();
    }
}

void ActorAbilityBehaviour::Refresh() {
    timeEndCooldown = 0.0f;
}

void ActorAbilityBehaviour::CooldownFinish() {
    if (OnCooldownFinish.ListenerCount() > 0) {
        OnCooldownFinish.Invoke(*this);
    }
}

void ActorAbilityBehaviour::DurationEnd() {
    if (OnDurationEnd.ListenerCount() > 0) {
        OnDurationEnd.Invoke(*this);
    }
}

void ActorAbilityBehaviour::FinishCast() {
    transition = 0;
}

void ActorAbilityBehaviour::StopCast() {
    ActorBehaviour* owner = caster.Get();
    // A caster that cannot act is left in whatever state it is in; the phase is still cleared
    // below.
    if (owner != nullptr && owner->CanAct()) {
        if (auto* unit = dynamic_cast<UnitBehaviour*>(owner)) {
            if (unit->IsCasting()) {
                unit->Idle();
            }
        } else {
            engine::Log::Error("Only units cast abilities", OwnerPath());
        }
    }
    transition = 0;
}

void ActorAbilityBehaviour::ChanceAudioClip(std::shared_ptr<const engine::AudioClip> clip) {
    if (engine::AudioSource* sound = soundFx.Get()) {
        sound->SetClip(std::move(clip));
    }
}

void ActorAbilityBehaviour::StartCooldown() {
    timeEndCooldown = cooldown;
    WakeTicks();
}

void ActorAbilityBehaviour::StartCooldown(float offset) {
    // With a cooldown of 8, an offset of 12 gives 8 and -1 gives 0. A timer set to 0 here ends
    // without a report, since Tick reports just those it finds above 0.
    timeEndCooldown = std::max(0.0f, std::min(offset, cooldown));
    WakeTicks();
}

void ActorAbilityBehaviour::StartDuration() {
    timeEndDuration = duration;
    WakeTicks();
}

void ActorAbilityBehaviour::PlaySound(engine::AudioSource* sound) {
    if (sound == nullptr) {
        return;
    }
    if (SoundManager* sounds = SoundManager::Instance()) {
        sounds->PlaySound(sound);
    }
}

void ActorAbilityBehaviour::Tick() {
    const float delta = OwnerWorld()->Time().Delta();
    if (timeEndCooldown > 0.0f) {
        // The clamp makes the exact comparison below reliable: 0.05 left minus a frame of 0.1
        // becomes 0, not -0.05.
        timeEndCooldown = std::max(timeEndCooldown - delta, 0.0f);
        if (timeEndCooldown == 0.0f) {
            CooldownFinish();
        }
    }
    if (timeEndDuration > 0.0f) {
        timeEndDuration = std::max(timeEndDuration - delta, 0.0f);
        if (timeEndDuration == 0.0f) {
            DurationEnd();
        }
    }
    // Tested after the callbacks, so a timer restarted by a listener keeps the ability awake.
    if (restsWhenIdle_ && timeEndCooldown <= 0.0f && timeEndDuration <= 0.0f && !KeepsTicking()) {
        SleepTicks();
    }
}

}  // namespace game
