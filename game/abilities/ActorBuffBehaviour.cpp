#include "game/abilities/ActorBuffBehaviour.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/data/FieldList.h"
#include "game/core/Logger.h"

namespace game {

namespace {

// The destruction follows this many late steps after the buff ended.
constexpr uint8_t LAST_WAITING_PHASE = 4;

}  // namespace

void ActorBuffBehaviour::DescribeFields(engine::FieldList<ActorBuffBehaviour>& f) {
    f.Add("duration", &ActorBuffBehaviour::duration)
        .Add("level", &ActorBuffBehaviour::level)
        .Add("clearOnDeath", &ActorBuffBehaviour::clearOnDeath);
}

void ActorBuffBehaviour::Construct() {
    soundFx = Owner()->FindComponent<engine::AudioSource>();
}

void ActorBuffBehaviour::Apply(bool /*reapply*/) {
    if (engine::AudioSource* sound = soundFx.Get()) {
        sound->Play();
    }
    ActorBehaviour* carrier = target.Get();
    if (carrier != nullptr) {
        carrier->ApplyBuff(this);
    }
    transition = 1;
    durationCounter = duration > 0.0f ? duration : 0.0f;
    // A buff revived in its removal window lost its death hook when it ended, so the hook is
    // set whenever it is missing; a plain refresh finds it in place.
    if (clearOnDeath) {
        HookDeath();
    }
}

void ActorBuffBehaviour::DeApply() {
    if (Ended()) {
        Logger::Instance().Buffer("Buff {0} deapplied again.", id);
        return;
    }
    transition = 2;
    if (ActorBehaviour* carrier = target.Get()) {
        const auto record = ActorEventData::Create(carrier, "StatusDeapply", EventValue(this));
        carrier->DispatchEvent("StatusDeapply", *record);
    }
    UnhookDeath();
    if (ActorBehaviour* carrier = target.Get()) {
        carrier->DeApplyBuff(this);
    }
    if (OnExpireHandler.ListenerCount() > 0) {
        OnExpireHandler.Invoke(*this);
    }
}

void ActorBuffBehaviour::Expire() {
    if (transition != 1) {
        return;
    }
    durationCounter = 0.0f;
    DeApply();
}

void ActorBuffBehaviour::ActorDeathHandler(ActorEventData&) {
    Expire();
}

void ActorBuffBehaviour::Tick() {
    if (transition != 1 || durationCounter == 0.0f) {
        return;
    }
    durationCounter = std::max(0.0f, durationCounter - OwnerWorld()->Time().Delta());
    if (durationCounter == 0.0f) {
        DeApply();
    }
}

void ActorBuffBehaviour::LateTick() {
    if (transition < 2) {
        return;
    }
    const uint8_t before = transition++;
    if (before == LAST_WAITING_PHASE) {
        OwnerWorld()->Destroy(Owner());
    }
}

void ActorBuffBehaviour::Destruct() {
    // A buff destroyed while active (its object cleared away with the battlefield) must not
    // leave its handler on a target that outlives it.
    UnhookDeath();
}

bool ActorBuffBehaviour::AnnounceOn(ActorBehaviour& target, ActorBuffBehaviour& buff) {
    const auto record = ActorEventData::Create(&target, "StatusApply", EventValue(&buff));
    target.DispatchEvent("StatusApply", *record);
    return !record->Cancelled();
}

ActorBehaviour::Handler ActorBuffBehaviour::DeathHandler() {
    return ActorBehaviour::Handler::Bind(this, &ActorBuffBehaviour::ActorDeathHandler);
}

void ActorBuffBehaviour::HookDeath() {
    ActorBehaviour* carrier = target.Get();
    if (hookedOn_ || carrier == nullptr) {
        return;
    }
    carrier->AddEventHandler("Death", DeathHandler());
    hookedOn_ = carrier;
}

void ActorBuffBehaviour::UnhookDeath() {
    if (ActorBehaviour* carrier = hookedOn_.Get()) {
        carrier->RemoveEventHandler("Death", DeathHandler());
    }
    hookedOn_.Reset();
}

}  // namespace game
