#include "game/abilities/ActorBuffBehaviour.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/data/FieldList.h"
#include "game/actor/UnitAttribute.h"
#include "game/actor/UnitBehaviour.h"
#include "game/audio/SoundManager.h"
#include "game/core/Logger.h"
#include "game/effects/SpecialEffectBehaviour.h"

namespace game {

namespace {

// The destruction follows this many late steps after the buff ended.
constexpr uint8_t LAST_WAITING_PHASE = 4;
// The interval and the duration count the same frame times down apart, so their rounding
// differs by a few millionths of a second; a tick due within this much of the end of the
// frame, or of the buff's life, belongs to it.
constexpr float PERIODIC_TOLERANCE = 1e-4f;
// Statuses modify and intercept their target's events ahead of its own handling.
constexpr int32_t MODIFIER_PRIORITY = 100;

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
    // Through the sound manager, so the player's sound volume and mute apply.
    if (engine::AudioSource* sound = soundFx.Get()) {
        if (SoundManager* sounds = SoundManager::Instance()) {
            sounds->PlaySound(sound);
        }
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

void ActorBuffBehaviour::ApplyOnce(bool reapply) {
    if (!reapply) {
        ActorBuffBehaviour::Apply(false);
        return;
    }
    durationCounter = duration > 0.0f ? duration : 0.0f;
}

bool ActorBuffBehaviour::RefusesDeApply() const {
    if (!Ended()) {
        return false;
    }
    Logger::Instance().Buffer("Buff {0} deapplied again.", id);
    return true;
}

void ActorBuffBehaviour::DeApply() {
    if (RefusesDeApply()) {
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
    // leave its handler on a target that outlives it, nor its looping effect in the battle.
    UnhookDeath();
    UnhookTarget();
    ClearEffect();
}

void ActorBuffBehaviour::HookTarget(std::string_view event, ActorBehaviour::Handler handler) {
    ActorBehaviour* carrier = target.Get();
    if (carrier == nullptr || targetHookCount_ == MAX_TARGET_HOOKS) {
        return;
    }
    if (targetHooksOn_.Get() != carrier) {
        UnhookTarget();
        targetHooksOn_ = carrier;
    }
    carrier->AddPriorityEventHandler(std::string(event), handler, MODIFIER_PRIORITY);
    targetHooks_[targetHookCount_++] = {event, handler};
}

void ActorBuffBehaviour::UnhookTarget() {
    if (ActorBehaviour* carrier = targetHooksOn_.Get()) {
        for (size_t i = 0; i < targetHookCount_; ++i) {
            carrier->RemovePriorityEventHandler(targetHooks_[i].event, targetHooks_[i].handler);
        }
    }
    targetHookCount_ = 0;
    targetHooksOn_.Reset();
}

bool ActorBuffBehaviour::IsBuilding(const ActorBehaviour* target) {
    if (dynamic_cast<const UnitBehaviour*>(target) == nullptr) {
        return false;
    }
    const auto* record = target->GetAttribute<UnitAttribute>();
    return record != nullptr && record->targetFlag == TargetCategory::FLAGS::BUILDING;
}

uint8_t ActorBuffBehaviour::StackedLevel(uint8_t running, uint8_t level) {
    if (level != running) {
        return level;
    }
    return std::min<uint8_t>(static_cast<uint8_t>(level + 1), MAXIMUM_STACK_LEVEL);
}

int ActorBuffBehaviour::CountDownPeriodic(float& timer, float period) {
    if (transition != 1) {
        return 0;
    }
    const float delta = OwnerWorld()->Time().Delta();
    const float left = durationCounter;
    ActorBuffBehaviour::Tick();
    // The share of this frame the buff was alive: all of it, or up to its end.
    const float lived = Ended() && left > 0.0f ? std::min(left, delta) : delta;
    timer -= delta;
    int due = 0;
    while (period > 0.0f && timer <= lived - delta + PERIODIC_TOLERANCE) {
        ++due;
        timer += period;
    }
    return due;
}

void ActorBuffBehaviour::ShiftPercentBonus(AttributeBonus& stat, float& added, float amount) {
    // Taken off and put on as two steps, so that what comes off is exactly what went on.
    stat.bonusPercent -= added;
    stat.bonusPercent += amount;
    added = amount;
}

float ActorBuffBehaviour::Prolonged(float newDuration) const {
    return std::max(newDuration, durationCounter);
}

SpecialEffectBehaviour* ActorBuffBehaviour::TakeEffect(SpecialEffectPool::PROFILE profile,
                                                       std::string_view bone, int32_t loop) const {
    ActorBehaviour* carrier = target.Get();
    SpecialEffectPool* pool = SpecialEffectPool::Instance();
    if (carrier == nullptr || pool == nullptr) {
        return nullptr;
    }
    SpecialEffectBehaviour* sfx = pool->Take(profile, carrier->Owner()->WorldPosition(), loop);
    if (sfx != nullptr) {
        sfx->Follow(carrier, bone);
    }
    return sfx;
}

void ActorBuffBehaviour::ShowEffect(SpecialEffectPool::PROFILE profile, std::string_view bone) {
    ClearEffect();
    visualFx = TakeEffect(profile, bone, -1);
}

void ActorBuffBehaviour::ClearEffect() {
    if (SpecialEffectBehaviour* sfx = visualFx.Get()) {
        sfx->CleanUp();
    }
    visualFx.Reset();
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
