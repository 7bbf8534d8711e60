#include "game/abilities/ActorAbilityBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/UnitBehaviour.h"

namespace game {

ActorBehaviour* ActorAbilityBehaviour::Caster() const {
    return caster.Get();
}

float ActorAbilityBehaviour::CooldownPercent() const {
    return cooldown > 0.0f ? timeEndCooldown / cooldown : 0.0f;
}

float ActorAbilityBehaviour::CooldownRemaining() const {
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
    timeEndCooldown = 0.0f;
    CooldownFinish();
}

void ActorAbilityBehaviour::Expire() {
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
    if (owner != nullptr && owner->CanAct()) {
        if (auto* unit = dynamic_cast<UnitBehaviour*>(owner)) {
            if (unit->IsCasting()) {
                unit->Idle();
            }
        } else {
            engine::Log::Error("Only units cast abilities", Owner());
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
}

void ActorAbilityBehaviour::StartCooldown(float offset) {
    timeEndCooldown = std::max(0.0f, std::min(offset, cooldown));
}

void ActorAbilityBehaviour::StartDuration() {
    timeEndDuration = duration;
}

void ActorAbilityBehaviour::Tick() {
    const float delta = OwnerWorld()->Time().Delta();
    if (timeEndCooldown > 0.0f) {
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
}

}  // namespace game
