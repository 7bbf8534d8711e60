#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random/Random.h"
#include "engine/object/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSource.h"
#include "engine/time/Clock.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Scheduler.h"

namespace engine {

class Behaviour;

// Points in the frame where engine systems (input, physics contacts, rendering) take part.
enum class FramePhase { INPUT, AFTER_TICKS, AFTER_LATE_TICKS, RENDER };

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnFramePhase(FramePhase phase) = 0;
    // A component joined an object of a live scene (components of trees brought to life
    // together are all in place before any of them is enabled).
    virtual void OnComponentAttached(Component& /*component*/) {}
};

// An asynchronous scene load. It builds the scene, then waits at progress 0.9 until activation
// is allowed; it is done once the new scene has replaced the old ones.
class SceneLoadOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    const std::string& SceneName() const { return sceneName_; }
    bool AllowActivation() const { return allowActivation_; }
    void SetAllowActivation(bool allow) { allowActivation_ = allow; }

private:
    friend class World;
    std::string sceneName_;
    std::unique_ptr<Scene> built_;
    float progress_ = 0.0f;
    bool allowActivation_ = true;
    bool built_ok_ = false;
    bool done_ = false;
    bool failed_ = false;
};

// The engine context of one running game: its scenes, clock, random generator, deferred calls,
// routines and the frame step. One frame:
//   scene loads -> input -> deferred calls -> routines -> first frames and ticks -> after-tick
//   systems -> late ticks -> destruction -> render.
// The most recently created World is the current one, which scene-wide lookups use.
class World {
public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() { return current_; }

    // --- Frame
    void Step();
    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);
    // Adds a system that the World keeps: it is destroyed with the World, after the scenes.
    WorldSystem* AdoptSystem(std::unique_ptr<WorldSystem> system);
    // The first added system of type T (or derived), or null; components use it to find the
    // engine system that serves them (their renderer list, their physics world).
    template <class T>
    T* FindSystem() const;

    Clock& Time() { return clock_; }
    const Clock& Time() const { return clock_; }
    Random& Rng() { return random_; }
    Scheduler& Deferred() { return scheduler_; }
    RoutineRunner& Routines() { return routines_; }

    // Deferred call on behalf of owner; skipped when the owner is gone by then.
    void CallLater(Object* owner, std::string name, float delay, std::function<void()> call);
    RoutineId StartRoutine(Object* owner, Routine routine);

    // --- Objects
    // A new empty object under parent, or a root of the active scene when parent is null.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // A new root object of `scene`. Loaders build into scenes that do not run, so no hook fires
    // before the whole tree exists.
    SceneObject* CreateRootIn(Scene& scene, std::string name);
    // Moves a root of a scene that does not run, with its tree, into `to`; the tree comes to life
    // when `to` runs. Roots of running scenes are left where they are (use KeepAcrossLoads).
    void MoveRoot(SceneObject& root, Scene& to);
    // A copy of source (its tree, placements and components) under parent, or a root of the
    // active scene. Null, with an engine-log error, when a component cannot be copied.
    SceneObject* Instantiate(const SceneObject& source, SceneObject* parent = nullptr,
                             bool keepWorld = false);
    // Requests destruction at the end of the frame (immediately done for nothing else).
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Moves the object's root into the persistent scene, which survives scene loads.
    void KeepAcrossLoads(SceneObject* object);

    // The first object at a slash-separated path ("/World/Map" or "World/Map") in the loaded
    // scenes, persistent scene last.
    SceneObject* Find(std::string_view path) const;
    // The first active object named `name` anywhere in the loaded scenes.
    SceneObject* FindByName(std::string_view name) const;
    // Every active and enabled component of type T in the loaded scenes, in tree order.
    template <class T>
    void FindAll(std::vector<T*>& out) const;
    template <class T>
    T* FindFirst() const;
    // Calls visit for every object of the loaded scenes (active ones only unless asked).
    void ForEachObject(const std::function<void(SceneObject&)>& visit,
                       bool includeInactive = false) const;

    // A number that changes whenever an object gets a new parent, an object gains a component,
    // or an object or component is destroyed: a lookup through the hierarchy made at one stamp
    // gives the same answer for as long as the stamp stays.
    uint64_t StructureStamp() const { return structureStamp_; }
    // Where this world's scene objects live.
    const NodeStore& Nodes() const { return nodes_; }

    // --- Scenes
    Scene* ActiveScene() const;
    Scene* PersistentScene() const { return persistent_.get(); }
    size_t SceneCount() const { return scenes_.size(); }
    Scene* SceneAt(size_t index) const { return scenes_[index].get(); }
    // A scene not loaded from anywhere (tests, tools, the empty start scene).
    Scene* CreateScene(std::string name);
    // A scene whose objects never run: template prototypes live here.
    Scene* InertScene() const { return inert_.get(); }

    void SetSceneSource(SceneSource* source) { sceneSource_ = source; }
    void SetComponentCopier(ComponentCopier* copier) { copier_ = copier; }
    ComponentCopier* Copier() const { return copier_; }
    // Loads a named scene as the only one (persistent objects stay), at the start of the
    // next frame. Returns the operation; activation is allowed unless the caller holds it.
    std::shared_ptr<SceneLoadOperation> LoadScene(std::string name);

    // Scene-loaded notifications: called with the scene after it became the active one.
    using SceneLoadedHandler = std::function<void(Scene&)>;
    uint64_t AddSceneLoadedHandler(SceneLoadedHandler handler);
    void RemoveSceneLoadedHandler(uint64_t id);
    size_t SceneLoadedHandlerCount() const { return sceneLoadedHandlers_.size(); }

private:
    friend class SceneObject;
    friend class Component;
    friend class Behaviour;

    void ComponentAttached(Component* component);
    void BringToLife(SceneObject& root);
    // Active, enabled and not being destroyed. The activation last seen is the one to use: every
    // change of activation refreshes it before the walk goes on.
    static bool Runnable(const Behaviour& b);
    void RunFirstFramesAndTicks();
    void RunLateTicks();
    void RunSystems(FramePhase phase);
    void ProcessSceneLoads();
    void ActivateLoadedScene(SceneLoadOperation& op);
    void ProcessDestruction();
    void DestroyTree(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void RegisterInWalk(Component& component);
    void UnregisterFromWalk(Component& component);
    void SetTickAsleep(Behaviour& behaviour, bool asleep);
    // Brings the behaviour's bytes in the tick and late-tick walks up to date with its state.
    void RefreshWalkEntries(Behaviour& behaviour);
    static uint8_t IdleReasons(const Behaviour& b);
    void SetAlarm(Behaviour& behaviour, uint64_t frame);
    // Wakes the sleepers whose alarm is due, and all sleepers with an alarm when the scaled
    // delta differs from the last frame's.
    void RingAlarms();
    bool TickWalkPassed(size_t slot) const { return slot < tickWalkAt_; }
    void CompactWalk();
    SceneObject* CloneShape(const SceneObject& source, Scene* scene);
    void UnloadScene(std::unique_ptr<Scene> scene);
    static void MarkDestroyRequested(SceneObject& object);
    void UnlinkFromCurrentChain();

    void StructureChanged() { ++structureStamp_; }

    static World* current_;
    World* previous_ = nullptr;

    Clock clock_;
    Random random_;
    Scheduler scheduler_;
    RoutineRunner routines_{clock_};
    // Before the scenes, so it ends after every node they own.
    NodeStore nodes_{sizeof(SceneObject)};

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> inert_;
    // The frame's walks, in registration order: behaviours still waiting for their first frame,
    // and those with a Tick or a LateTick step. A behaviour leaves a walk by leaving a hole
    // (null) that the end of the frame closes.
    std::vector<Behaviour*> firstFrameWalk_;
    // A walk of steps keeps beside each behaviour a byte of the reasons it cannot run now
    // (asleep, inactive or being destroyed, its first frame still to come, a hole), kept up to
    // date as they change: the walk reads a dense run of bytes and touches only the behaviours
    // that run, which on a crowd of sleeping or pooled behaviours is most of the saving.
    struct StepWalk {
        static constexpr uint8_t kAsleep = 1;
        static constexpr uint8_t kNotRunnable = 2;
        static constexpr uint8_t kFirstFramePending = 4;
        static constexpr uint8_t kHole = 8;
        std::vector<Behaviour*> behaviours;
        std::vector<uint8_t> idle;

        size_t Size() const { return behaviours.size(); }
        size_t Add(Behaviour* b, uint8_t reasons);
        // Leaves a hole at `slot` when b sits there; forgets the slot either way.
        void Leave(Behaviour* b, size_t& slot, bool& holes);
        void CloseHoles(size_t Behaviour::*slot);
    };
    StepWalk tickWalk_;
    StepWalk lateTickWalk_;
    // Where the current frame's tick walk stands: 0 before it, the index of the behaviour
    // ticking during it, and past every slot once it is over.
    size_t tickWalkAt_ = 0;
    // Sleepers with an alarm, a min-heap on the frame. An entry whose behaviour is gone or has
    // slept or woken anew since (another frame in wakeFrame_) is dropped when it comes up.
    struct Alarm {
        uint64_t frame;
        Ref<Behaviour> behaviour;
    };
    std::vector<Alarm> alarms_;
    float alarmDelta_ = 0.0f;
    bool walkHasHoles_ = false;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Object>> destroyBatch_;
    std::vector<WorldSystem*> systems_;
    // Systems found by FindSystem: the type's tag and the system as that type.
    struct FoundSystem {
        const char* tag;
        void* system;
    };
    mutable std::vector<FoundSystem> foundSystems_;
    std::vector<std::unique_ptr<WorldSystem>> ownedSystems_;
    SceneSource* sceneSource_ = nullptr;
    ComponentCopier* copier_ = nullptr;
    std::vector<std::shared_ptr<SceneLoadOperation>> loads_;
    std::vector<std::pair<uint64_t, SceneLoadedHandler>> sceneLoadedHandlers_;
    uint64_t nextHandlerId_ = 1;
    bool shuttingDown_ = false;
    uint64_t structureStamp_ = 1;
};

template <class T>
void World::FindAll(std::vector<T*>& out) const {
    ForEachObject([&out](SceneObject& object) {
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            Component* c = object.ComponentAt(i);
            if (c->IsActiveAndEnabled()) {
                if (auto* t = dynamic_cast<T*>(c)) {
                    out.push_back(t);
                }
            }
        }
    });
}

template <class T>
T* World::FindSystem() const {
    // Systems are looked up every frame by many callers: what was found is remembered by a tag
    // per type, so the casts run once per type until the list of systems changes. A missing
    // system (no input in a headless world) is remembered as null the same way.
    static constexpr char tag = 0;
    for (const FoundSystem& found : foundSystems_) {
        if (found.tag == &tag) {
            return static_cast<T*>(found.system);
        }
    }
    T* match = nullptr;
    for (WorldSystem* system : systems_) {
        if (auto* t = dynamic_cast<T*>(system)) {
            match = t;
            break;
        }
    }
    foundSystems_.push_back({&tag, match});
    return match;
}

template <class T>
T* World::FindFirst() const {
    T* first = nullptr;
    ForEachObject([&first](SceneObject& object) {
        for (size_t i = 0; first == nullptr && i < object.ComponentCount(); ++i) {
            Component* c = object.ComponentAt(i);
            if (c->IsActiveAndEnabled()) {
                first = dynamic_cast<T*>(c);
            }
        }
    });
    return first;
}

}  // namespace engine
