#pragma once

#include <cstdint>
#include <string>

#include "engine/object/Ref.h"
#include "game/actor/ActorBehaviour.h"
#include "game/core/BehaviourBase.h"
#include "game/core/OneArgEvent.h"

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
// destroyed in the late step after phase 4. An ended buff therefore stays findable on its
// target for the rest of the frame it ended in and two more frames, and a factory may revive
// it with Apply(true) in that window.
class ActorBuffBehaviour : public BehaviourBase {
public:
    using ExpireEvent = OneArgEvent<ActorBuffBehaviour&>;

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
    // Ends the first buff of kind T on the target, if there is one.
    template <class T>
    static void Cleanse(ActorBehaviour* target);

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

    // The first steps of every factory: the target's buff of kind T to refresh (reapply set),
    // or a new object named `name` carrying a new T aimed at the target, announced with
    // "StatusApply". Null when there is no target, or when a handler cancelled the
    // announcement; the new object is then destroyed before anything was applied.
    template <class T>
    static T* Acquire(ActorBehaviour* target, const std::string& name, bool& reapply);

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

    engine::Ref<ActorBehaviour> hookedOn_;
};

template <class T>
void ActorBuffBehaviour::Cleanse(ActorBehaviour* target) {
    if (target == nullptr) {
        return;
    }
    if (T* buff = target->GetBuff<T>()) {
        buff->Expire();
    }
}

template <class T>
T* ActorBuffBehaviour::Acquire(ActorBehaviour* target, const std::string& name, bool& reapply) {
    reapply = false;
    if (target == nullptr) {
        return nullptr;
    }
    if (T* existing = target->GetBuff<T>()) {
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

}  // namespace game
