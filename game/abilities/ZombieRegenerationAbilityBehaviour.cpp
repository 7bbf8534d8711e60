#include "game/abilities/ZombieRegenerationAbilityBehaviour.h"

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "game/actor/UnitAttribute.h"
#include "game/core/ActorDamageEventData.h"

namespace game::Enemy01 {

void ZombieRegenerationAbilityBehaviour::DescribeFields(
    engine::FieldList<ZombieRegenerationAbilityBehaviour>& f) {
    f.Inherit<ActorPassiveAbilityBehaviour>()
        .Add("regenerationAmount", &ZombieRegenerationAbilityBehaviour::regenerationAmount)
        .Add("regenerationInterval", &ZombieRegenerationAbilityBehaviour::regenerationInterval)
        .Check([](const ZombieRegenerationAbilityBehaviour& a) {
            // An interval of 0 would heal every frame.
            return a.regenerationInterval > 0.0f ? "" : "regenerationInterval must be more than 0";
        });
}

void ZombieRegenerationAbilityBehaviour::Acquire() {
    ActorPassiveAbilityBehaviour::Acquire();
    ActorBehaviour* owner = Caster();
    attr = owner != nullptr ? owner->GetAttribute<UnitAttribute>() : nullptr;
    transition = 1;
    timeInterval = regenerationInterval;
    sleptAfterFrame_ = 0;
    WakeTicks();
}

void ZombieRegenerationAbilityBehaviour::Deacquire() {
    Settle();
    transition = 0;
}

float ZombieRegenerationAbilityBehaviour::TimeInterval() const {
    return SettledInterval();
}

float ZombieRegenerationAbilityBehaviour::SettledInterval() const {
    float interval = timeInterval;
    if (sleptAfterFrame_ == 0) {
        return interval;
    }
    const uint64_t now = OwnerWorld()->Time().FrameCount();
    const uint64_t last = TickPassedThisFrame() ? now : now - 1;
    for (uint64_t frame = sleptAfterFrame_ + 1; frame <= last; ++frame) {
        interval -= sleptDelta_;
    }
    return interval;
}

void ZombieRegenerationAbilityBehaviour::Settle() {
    timeInterval = SettledInterval();
    sleptAfterFrame_ = 0;
}

// A disabled ability's count stands still, so the sleep ends with the frames counted so far.
void ZombieRegenerationAbilityBehaviour::OnDisabled() {
    Settle();
    WakeTicks();
}

// The plan repeats the tick's own subtraction, so the frame it wakes in is the one whose step
// ends the interval, to the last bit. The cooldown and duration of the ability count down
// every frame: with either running it stays awake.
void ZombieRegenerationAbilityBehaviour::SleepUntilDue() {
    if (timeEndCooldown > 0.0f || timeEndDuration > 0.0f) {
        return;
    }
    const engine::Clock& clock = OwnerWorld()->Time();
    const float delta = clock.Delta();
    uint64_t frames = 0;
    if (delta > 0.0f) {
        for (float left = timeInterval; left > 0.0f && frames < MAX_PLANNED_FRAMES;) {
            left -= delta;
            ++frames;
        }
        if (frames < 2) {
            return;  // due next frame: nothing to skip
        }
    }
    sleptAfterFrame_ = clock.FrameCount();
    sleptDelta_ = delta;
    SleepTicksUntil(frames > 0 ? sleptAfterFrame_ + frames : kNeverWake);
}

void ZombieRegenerationAbilityBehaviour::Tick() {
    Settle();
    ActorPassiveAbilityBehaviour::Tick();
    if (transition == 0) {
        // Nothing counts until the passive is taken up again, which wakes it.
        if (timeEndCooldown <= 0.0f && timeEndDuration <= 0.0f) {
            SleepTicks();
        }
        return;
    }
    timeInterval -= OwnerWorld()->Time().Delta();
    if (timeInterval > 0.0f) {
        SleepUntilDue();
        return;
    }
    timeInterval = regenerationInterval;
    HealIfMissing();
    SleepUntilDue();
}

void ZombieRegenerationAbilityBehaviour::HealIfMissing() {
    ActorBehaviour* zombie = Caster();
    const UnitAttribute* record = attr.Get();
    if (zombie == nullptr || record == nullptr) {
        return;
    }
    const float amount = record->dataHitpoint.maxValue * regenerationAmount / 100.0f;
    if (record->dataHitpoint.maxValue - record->hitPoint >= amount) {
        auto heal = ActorDamageEventData::CreateAttack(zombie, zombie, amount);
        zombie->DispatchEvent("RestoreDamage", *heal);
    }
}

}  // namespace game::Enemy01
