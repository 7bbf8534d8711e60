#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object/Ref.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/AttributeBonus.h"
#include "game/core/BehaviourBase.h"
#include "game/core/OneArgEvent.h"
#include "game/effects/SpecialEffectPool.h"

namespace engine {
class AudioSource;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class SpecialEffectBehaviour;

// The base of every timed effect one actor puts on another: stun, poison, heal over time,
// attack bonus. Each buff is a behaviour on a scene object of its own, hung under the target's
// buff node while it is applied, so an actor's buffs are exactly the children of that node.
// The base runs the apply / de-apply protocol, counts the remaining duration down, ends the
// buff when its target dies, and destroys the buff's object a little after it ended.
//
// Life phases (`transition`): 0 created, 1 active, 2 ended, 3 and 4 waiting; the object is
// destroyed in the late step after phase 4. An ended buff therefore stays on its target for
// the rest of the frame it ended in and two more frames; factories and Cleanse look past it
// (ActiveOn), so a buff applied in that window is a fresh one with its own apply.
class ActorBuffBehaviour : public BehaviourBase {
public:
    using ExpireEvent = OneArgEvent<ActorBuffBehaviour&>;
    // The longest stun or knock-down that stacking reaches, in levels (one second each).
    static constexpr uint8_t MAXIMUM_STACK_LEVEL = 3;
    // The first life phase of an ended buff.
    static constexpr uint8_t ENDED = 2;

    // Data fields, for the concrete buffs to inherit: "duration", "level", "clearOnDeath".
    // The id is set by the concrete Apply.
    static void DescribeFields(engine::FieldList<ActorBuffBehaviour>& f);

    // True unless the buff is active.
    bool Ended() const { return transition != 1; }
    float RemainingDuration() const { return durationCounter; }
    uint8_t Level() const { return level; }
    ActorBehaviour* Target() const { return target.Get(); }
    ActorBehaviour* BuffOwner() const { return owner.Get(); }

    // The base part of applying; a concrete Apply sets `id` and calls it. Plays the sound,
    // hangs the buff on its target, makes it active and starts the countdown (none for a
    // duration of 0 or less), and hooks the target's death when the buff clears on death.
    virtual void Apply(bool reapply);
    // The base part of ending: raises "StatusDeapply" on the target, unhooks its death, lets
    // the target lower what it raised, then tells the expiry subscribers. A buff that is not
    // active refuses, with a line in the game log, so nothing is lowered twice.
    virtual void DeApply();

    // Ends an active buff now; nothing for one that is not active.
    void Expire();
    // The target's "Death" handler: the same as Expire.
    void ActorDeathHandler(ActorEventData& evt);
    // Ends the first active buff of kind T on the target, if there is one.
    template <class T>
    static void Cleanse(ActorBehaviour* target);
    // The first buff of kind T on the target that has not ended (active, or being applied);
    // null when none.
    template <class T>
    static T* ActiveOn(const ActorBehaviour* target);

    std::string id;
    engine::Ref<ActorBehaviour> owner;
    engine::Ref<ActorBehaviour> target;
    // Requested length in seconds; 0 or less means no countdown.
    float duration = 0.0f;
    // Remaining time; 0 while a buff without countdown is active.
    float durationCounter = 0.0f;
    // The audio source on the buff's own object, played on every Apply.
    engine::Ref<engine::AudioSource> soundFx;
    // A looping effect that follows the target while the buff is active; the concrete buff
    // owns it.
    engine::Ref<SpecialEffectBehaviour> visualFx;
    uint8_t level = 0;
    uint8_t transition = 0;
    bool clearOnDeath = true;
    // Called after every de-apply, whatever ended the buff.
    ExpireEvent OnExpireHandler;

protected:
    ActorBuffBehaviour() = default;

    // The first steps of every factory: the target's active buff of kind T to refresh
    // (reapply set), or a new object named `name` carrying a new T aimed at the target,
    // announced with "StatusApply". Null when there is no target, or when a handler cancelled
    // the announcement; the new object is then destroyed before anything was applied.
    template <class T>
    static T* Acquire(ActorBehaviour* target, const std::string& name, bool& reapply);
    // Statuses that a wall cannot carry refuse units of the BUILDING class.
    static bool IsBuilding(const ActorBehaviour* target);
    // The longer of a refresh's new duration and the time the buff has left.
    float Prolonged(float newDuration) const;

    // The two factories of the stacking crowd controls T (stun, knock-down): for `level`
    // seconds, stacking on the running level; or for `duration` seconds, keeping a longer
    // time left. Walls are refused.
    template <class T>
    static T* ApplyStacking(ActorBehaviour* target, uint8_t level);
    template <class T>
    static T* ApplyStackingFor(ActorBehaviour* target, uint8_t level, float duration);
    // The level of a stacking crowd control applied again at `level`: the running level
    // again raises it by one, up to MAXIMUM_STACK_LEVEL; any other level replaces it.
    static uint8_t StackedLevel(uint8_t running, uint8_t level);

    // The countdown of Tick, then the interval timer of a periodic buff: the number of ticks
    // that fell due this frame, one every `period` seconds of the buff's life. The overshoot
    // of an interval carries into the next, so the count does not depend on the frame rate;
    // a tick due after the buff ended (later in its last frame, or in its removal window)
    // never comes.
    int CountDownPeriodic(float& timer, float period);

    // Moves a stat's percentage bonus from what this buff added so far (`added`) to `amount`.
    static void ShiftPercentBonus(AttributeBonus& stat, float& added, float amount);

    // Apply for the buffs whose first apply is their only one: a refresh restarts the
    // countdown alone, leaving counters, sound and effect as they are.
    void ApplyOnce(bool reapply);
    // True, with the "deapplied again" line, when the buff is not active: a concrete DeApply
    // then stops before touching anything.
    bool RefusesDeApply() const;

    // Registers a handler on the target's event (as a modifier, priority 100); every hook is
    // taken off the actor it was set on by UnhookTarget, or when the buff is destroyed. The
    // event name is kept as given: a literal.
    void HookTarget(std::string_view event, ActorBehaviour::Handler handler);
    void UnhookTarget();

    // A looping effect of `profile` following the target's `bone`, kept in visualFx.
    void ShowEffect(SpecialEffectPool::PROFILE profile, std::string_view bone);
    // Ends the effect in visualFx, if any.
    void ClearEffect();
    // An effect of `profile` played loop + 1 times at the target, following its `bone`.
    SpecialEffectBehaviour* TakeEffect(SpecialEffectPool::PROFILE profile, std::string_view bone,
                                       int32_t loop) const;

    void Construct() override;
    // Counts the remaining duration down by the scaled frame time and de-applies at 0.
    // Concrete buffs that add interval timers call this first.
    void Tick() override;
    void LateTick() final;
    void Destruct() override;

private:
    static bool AnnounceOn(ActorBehaviour& target, ActorBuffBehaviour& buff);
    ActorBehaviour::Handler DeathHandler();
    // Each hook is undone on the actor it was set on, at most once.
    void HookDeath();
    void UnhookDeath();

    struct TargetHook {
        std::string_view event;
        ActorBehaviour::Handler handler;
    };
    // Bleed hooks two events of its target, taunt one.
    static constexpr size_t MAX_TARGET_HOOKS = 2;

    engine::Ref<ActorBehaviour> hookedOn_;
    engine::Ref<ActorBehaviour> targetHooksOn_;
    std::array<TargetHook, MAX_TARGET_HOOKS> targetHooks_{};
    size_t targetHookCount_ = 0;
};

template <class T>
void ActorBuffBehaviour::Cleanse(ActorBehaviour* target) {
    if (T* buff = ActiveOn<T>(target)) {
        buff->Expire();
    }
}

template <class T>
T* ActorBuffBehaviour::ActiveOn(const ActorBehaviour* target) {
    const engine::SceneObject* node = target != nullptr ? target->BuffNode() : nullptr;
    if (node == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        T* buff = node->Child(i)->FindComponent<T>();
        if (buff != nullptr && buff->transition < ENDED) {
            return buff;
        }
    }
    return nullptr;
}

template <class T>
T* ActorBuffBehaviour::Acquire(ActorBehaviour* target, const std::string& name, bool& reapply) {
    reapply = false;
    if (target == nullptr) {
        return nullptr;
    }
    if (T* existing = ActiveOn<T>(target)) {
        reapply = true;
        return existing;
    }
    engine::SceneObject* object = target->OwnerWorld()->CreateObject(name);
    T* buff = object->AddComponent<T>();
    buff->target = target;
    if (!AnnounceOn(*target, *buff)) {
        target->OwnerWorld()->Destroy(object);
        return nullptr;
    }
    return buff;
}

template <class T>
T* ActorBuffBehaviour::ApplyStacking(ActorBehaviour* target, uint8_t level) {
    if (IsBuilding(target)) {
        return nullptr;
    }
    bool reapply = false;
    T* buff = Acquire<T>(target, T::OBJECT_NAME, reapply);
    if (buff == nullptr) {
        return nullptr;
    }
    buff->level = reapply ? StackedLevel(buff->level, level) : level;
    buff->duration = buff->level;
    buff->Apply(reapply);
    return buff;
}

template <class T>
T* ActorBuffBehaviour::ApplyStackingFor(ActorBehaviour* target, uint8_t level, float duration) {
    if (IsBuilding(target)) {
        return nullptr;
    }
    bool reapply = false;
    T* buff = Acquire<T>(target, T::OBJECT_NAME, reapply);
    if (buff == nullptr) {
        return nullptr;
    }
    buff->duration = reapply ? buff->Prolonged(duration) : duration;
    buff->level = level;
    buff->Apply(reapply);
    return buff;
}

}  // namespace game
