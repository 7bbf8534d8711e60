#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
class Scene;
}

namespace game {

// The base of every game behaviour. It gives all of them one two-phase life cycle: Construct
// runs just before the first Tick (so every behaviour of a freshly loaded scene exists before
// any of them sets up), Destruct runs when the behaviour is destroyed. It also declares the
// entry points through which forwarding components pass contacts and clicks from a child
// object to the behaviour that owns it.
class BehaviourBase : public engine::Behaviour {
public:
    // How a scene arrived: as the only scene, or beside the ones already loaded.
    enum class LoadMode : uint8_t { SINGLE, ADDITIVE };
    // Which behaviours subscribe to scene loads. One that overrides OnLevelFinishedLoading
    // constructs its base with LISTEN; every other behaviour leaves the notification alone.
    enum class LevelLoads : uint8_t { IGNORE, LISTEN };

    // True while this behaviour is subscribed to the scene-loaded notification.
    bool IsListeningForLevelLoads() const { return onloadRegistered_; }

    // --- Redirected contacts and clicks; empty here
    // A contact began or ended; source is the forwarding child's collider, other the one that
    // touched it.
    virtual void TriggerEnterRedirected(engine::Component* source, engine::Component* other);
    virtual void TriggerExitRedirected(engine::Component* source, engine::Component* other);
    virtual void TriggerEnter2DRedirected(engine::Component* source, engine::Component* other);
    virtual void TriggerExit2DRedirected(engine::Component* source, engine::Component* other);
    // A press and release over the same collider, forwarded to this behaviour.
    virtual void OnMouseClick();

    // --- Lookups by interface
    // The first component of type T (a class or an interface it implements) on this
    // behaviour's own object, or null.
    template <class T>
    T* GetInterfaceComponent() const;
    // For every active behaviour of the loaded scenes, in the order found, appends the first T
    // on that behaviour's object; an object with several behaviours contributes once per
    // behaviour.
    template <class T>
    static void FindObjectsOfInterface(std::vector<T*>& out);

protected:
    explicit BehaviourBase(LevelLoads levelLoads = LevelLoads::IGNORE);

    // Set-up, run once just before the first Tick; subclasses call the base first.
    virtual void Construct() {}
    // The scene-loaded notification, for behaviours built with LevelLoads::LISTEN.
    virtual void OnLevelFinishedLoading(engine::Scene& scene, LoadMode mode);
    // Tear-down, run when the behaviour is destroyed.
    virtual void Destruct() {}

    void OnCreated() final;
    void OnFirstFrame() final;
    void OnDestroyed() final;

private:
    const LevelLoads levelLoads_;
    bool onloadRegistered_ = false;
    uint64_t levelLoadHandlerId_ = 0;
};

template <class T>
T* BehaviourBase::GetInterfaceComponent() const {
    return Owner() != nullptr ? Owner()->FindComponent<T>() : nullptr;
}

template <class T>
void BehaviourBase::FindObjectsOfInterface(std::vector<T*>& out) {
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        return;
    }
    std::vector<engine::Behaviour*> behaviours;
    world->FindAll(behaviours);
    for (engine::Behaviour* behaviour : behaviours) {
        if (T* found = behaviour->Owner()->FindComponent<T>()) {
            out.push_back(found);
        }
    }
}

}  // namespace game
