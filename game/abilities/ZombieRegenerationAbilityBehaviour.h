#pragma once

#include "engine/object/Ref.h"
#include "game/abilities/ActorPassiveAbilityBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {
class UnitAttribute;
}  // namespace game

namespace game::Enemy01 {

// Passive: every regenerationInterval seconds the zombie heals regenerationAmount percent of
// its maximum health, but only when it misses at least that much (no partial heal).
//
// The interval is counted down frame by frame, yet between heals the ability sleeps out of the
// frame's ticks until the frame its count reaches 0, and replays the steps it slept through
// whenever it is woken or asked early: every zombie carries it, and it acts once in seconds.
class ZombieRegenerationAbilityBehaviour : public ActorPassiveAbilityBehaviour {
public:
    // Data fields: the ability's, "regenerationAmount" (percent) and "regenerationInterval"
    // (seconds, more than 0).
    static void DescribeFields(engine::FieldList<ZombieRegenerationAbilityBehaviour>& f);

    void Acquire() override;
    void Deacquire() override;

    // The interval left after the ticks of the frames so far.
    float TimeInterval() const;

    float regenerationAmount = 0.0f;
    float regenerationInterval = 1.0f;

protected:
    void Tick() override;
    void OnDisabled() override;

    engine::Ref<UnitAttribute> attr;
    float timeInterval = 0.0f;

private:
    // The longest sleep planned at once, so a long interval costs a bounded count of steps.
    static constexpr uint64_t MAX_PLANNED_FRAMES = 4096;

    // The interval after the steps of the frames slept through since `sleptAfterFrame_`.
    float SettledInterval() const;
    // Counts in the frames slept through and ends the record of the sleep.
    void Settle();
    void HealIfMissing();
    // Sleeps until the frame whose step ends the interval, when nothing else needs a tick.
    void SleepUntilDue();

    // The last frame whose step `timeInterval` holds while asleep with the count running;
    // 0 when not.
    uint64_t sleptAfterFrame_ = 0;
    // The delta of the frames slept through (the World wakes the sleeper when it changes).
    float sleptDelta_ = 0.0f;
};

}  // namespace game::Enemy01
