/*
 * Drives one running game frame by frame and owns the scenes, objects and step walks that a frame
 * works on. Step fixes the order: loads, systems, deferred calls, routines, ticks, late ticks and
 * destruction each see what the earlier stages left. Components get their hooks only in a live
 * scene, through ComponentAttached for a single one or BringToLife for a whole tree, and both
 * enter behaviours into the walks. Destruction has two stages: Destroy marks and queues, and
 * ProcessDestruction later runs the hooks and frees the memory. The walks hold raw pointers by
 * index, so entries leave as null holes, and CompactWalk closes these only while no walk is
 * running.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Behaviour.h"

namespace engine {

World* World::current_ = nullptr;

World::World(uint64_t seed) : random_(seed) {
    previous_ = current_;
    current_ = this;
    // Kept outside scenes_, so activating a loaded scene, which empties that list, does not touch
    // it.
    persistent_ = std::make_unique<Scene>(this, "persistent");
    foundSystems_.reserve(16);
    persistent_->live_ = true;
    // Its live_ flag is not set, so ComponentAttached returns early for components placed here and
    // no hook runs.
    inert_ = std::make_unique<Scene>(this, "templates");
    // Gives ActiveScene a real scene from the start; with an empty list it would fall back to the
    // persistent one.
    CreateScene("untitled");
}

World::~World() {
    shuttingDown_ = true;
    // Newest scene first. Each leaves the list before its hooks run, so a lookup made by a hook no
    // longer reaches the scene being torn down.
    while (!scenes_.empty()) {
        std::unique_ptr<Scene> scene = std::move(scenes_.back());
        scenes_.pop_back();
        UnloadScene(std::move(scene));
    }
    // The move leaves persistent_ null from here on, which is why Find and ForEachObject test it
    // before use.
    UnloadScene(std::move(persistent_));
    loads_.clear();
    inert_.reset();
    // After the scenes, whose components may still look their systems up while they go.
    while (!ownedSystems_.empty()) {
        // Unlisted before it is freed, so neither systems_ nor the lookup cache keeps a pointer to
        // a dead system.
        RemoveSystem(ownedSystems_.back().get());
        ownedSystems_.pop_back();
    }
    UnlinkFromCurrentChain();
}

// Worlds need not end in the reverse order of their creation: one ending in the middle of the
// chain hands its predecessor to its successor, so no world is left pointing at it.
void World::UnlinkFromCurrentChain() {
    if (current_ == this) {
        current_ = previous_;
        return;
    }
    // With worlds A, B and C created in that order, ending B finds C, whose previous_ is B, and
    // sets it to A. Ending C later then makes A current.
    for (World* later = current_; later != nullptr; later = later->previous_) {
        if (later->previous_ == this) {
            later->previous_ = previous_;
            return;
        }
    }
}

// --- Frame ---------------------------------------------------------------------------------

void World::Step() {
    clock_.Advance();
    // Back to 0 before anything else runs, so TickWalkPassed answers false for every slot until
    // the tick walk starts moving.
    tickWalkAt_ = 0;
    scheduler_.BeginFrame(clock_.TimePrecise(), clock_.FrameCount());
    // Ahead of the walks, so behaviours of a scene activated now can have their first frame and
    // first tick in this same frame.
    ProcessSceneLoads();
    RunSystems(FramePhase::INPUT);
    scheduler_.RunDue();
    routines_.ResumeDue();
    RunFirstFramesAndTicks();
    RunSystems(FramePhase::AFTER_TICKS);
    RunLateTicks();
    RunSystems(FramePhase::AFTER_LATE_TICKS);
    // Before the render phase, so objects whose destruction was requested during the ticks are
    // already gone when the render systems run.
    ProcessDestruction();
    RunSystems(FramePhase::RENDER);
}

// The system is not owned and must be removed before it dies. The cache is cleared because
// FindSystem may have remembered null for a type that this system now provides.
void World::AddSystem(WorldSystem* system) {
    systems_.push_back(system);
    foundSystems_.clear();
}

void World::RemoveSystem(WorldSystem* system) {
    std::erase(systems_, system);
    foundSystems_.clear();
}

// Calling RemoveSystem on an adopted system stops its phases but does not free it; ownedSystems_
// holds it until the World ends.
WorldSystem* World::AdoptSystem(std::unique_ptr<WorldSystem> system) {
    WorldSystem* raw = system.get();
    AddSystem(raw);
    ownedSystems_.push_back(std::move(system));
    return raw;
}

void World::RunSystems(FramePhase phase) {
    // Walks by index and rereads the size, since a system may add another from its phase call,
    // which can move the vector's storage. The added one is reached in the same phase.
    for (size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->OnFramePhase(phase);
    }
}

void World::CallLater(Object* owner, std::string name, float delay, std::function<void()> call) {
    scheduler_.Schedule(owner, std::move(name), delay, std::move(call));
}

RoutineId World::StartRoutine(Object* owner, Routine routine) {
    return routines_.Start(owner, std::move(routine));
}

namespace {

// Behaviours live apart on the heap, so a walk over thousands of them waits on memory at each
// one. Asking for the next runnable ones' first lines (their flags, and the state most steps
// read first) a few behaviours ahead lets those loads overlap the steps in between. The units'
// and their AIs' steps start on state some 300 bytes in, hence six lines.
constexpr int kWalkLookAhead = 4;
// Six lines of 64 bytes cover bytes 0 to 383, enough to include the state at about 300.
constexpr int kPrefetchedLines = 6;

void PrefetchBehaviour(const Behaviour* b) {
    const char* at = reinterpret_cast<const char*>(b);
    for (int line = 0; line < kPrefetchedLines; ++line) {
        // A prefetch is only a hint and does not fault, so reaching past the end of a smaller
        // behaviour does no damage.
        __builtin_prefetch(at + 64 * line);
    }
}

// Walks the runnable entries among the first `count` of a step walk ahead of the one being
// run, prefetching each. Entries that change meanwhile only cost a missed or wasted prefetch.
class LookAhead {
public:
    // Fills the window before the first step. With idle bytes 0,1,0,0,0,0 it prefetches entries 0,
    // 2, 3 and 4, and the Next made before entry 0 runs fetches entry 5. The vectors are held by
    // reference, so growth during the walk is followed.
    LookAhead(const std::vector<Behaviour*>& behaviours, const std::vector<uint8_t>& idle,
              size_t count)
        : behaviours_(behaviours), idle_(idle), count_(count) {
        for (int i = 0; i < kWalkLookAhead; ++i) {
            Next();
        }
    }
    void Next() {
        // Holes carry a nonzero byte too, so the entry this stops at is not null.
        while (at_ < count_ && idle_[at_] != 0) {
            ++at_;
        }
        if (at_ < count_) {
            PrefetchBehaviour(behaviours_[at_]);
            ++at_;
        }
    }

private:
    const std::vector<Behaviour*>& behaviours_;
    const std::vector<uint8_t>& idle_;
    const size_t count_;
    size_t at_ = 0;
};

}  // namespace

bool World::Runnable(const Behaviour& b) { return b.activeSeen_ && !b.IsDestroyRequested(); }

// Zero means the behaviour may run; the reasons add up as bits. One that is asleep and still
// awaits its first frame gives 1 + 4 = 5, and waking it leaves 4. The hole bit is not set here,
// only by Leave.
uint8_t World::IdleReasons(const Behaviour& b) {
    uint8_t reasons = 0;
    if (b.ticksAsleep_) {
        reasons |= StepWalk::kAsleep;
    }
    if (!Runnable(b)) {
        reasons |= StepWalk::kNotRunnable;
    }
    if (!b.firstFrameDone_) {
        reasons |= StepWalk::kFirstFramePending;
    }
    return reasons;
}

void World::RunFirstFramesAndTicks() {
    // Only the behaviours present when the walk starts take part; newer ones wait a frame.
    const size_t firstCount = firstFrameWalk_.size();
    const size_t tickCount = tickWalk_.Size();
    for (size_t i = 0; i < firstCount; ++i) {
        Behaviour* b = firstFrameWalk_[i];
        // An inactive behaviour keeps its entry and is tried again each frame until it can run.
        if (b != nullptr && Runnable(*b)) {
            // The flag, the idle byte and the slot are settled before the hook, so the hook sees a
            // behaviour that has already left this walk and the tick loop below can run it in the
            // same frame.
            b->firstFrameDone_ = true;
            RefreshWalkEntries(*b);
            // Nulled rather than erased, since the other behaviours remember their positions and
            // the loop counts on them.
            firstFrameWalk_[i] = nullptr;
            b->firstFrameSlot_ = Behaviour::kNoSlot;
            walkHasHoles_ = true;
            b->OnFirstFrame();
        }
    }
    // After the first frames and before the tick walk, so a sleeper woken here ticks in this frame
    // and the look-ahead below reads its fresh byte.
    RingAlarms();
    // Indexed anew at every step: a tick may grow the walk, which moves its entries.
    LookAhead ahead(tickWalk_.behaviours, tickWalk_.idle, tickCount);
    for (size_t i = 0; i < tickCount; ++i) {
        if (tickWalk_.idle[i] != 0) {
            continue;
        }
        ahead.Next();
        // Recorded before the call so that, during Tick, TickWalkPassed can tell slots already
        // behind the walk from those still to come.
        tickWalkAt_ = i;
        Behaviour* b = tickWalk_.behaviours[i];
        b->Tick();
        // A behaviour whose ticks_ is false after its step gives up its place. The slot test skips
        // one that already left the walk during the call.
        if (!b->ticks_ && b->tickSlot_ == i) {
            tickWalk_.Leave(b, b->tickSlot_, walkHasHoles_);
        }
    }
    tickWalkAt_ = Behaviour::kNoSlot;
}

namespace {

// The alarms form a min-heap on their frame.
constexpr auto kLaterAlarm = [](const auto& a, const auto& b) { return a.frame > b.frame; };

}  // namespace

// Older alarms of the same behaviour stay in the heap; RingAlarms sorts them out by comparing
// frames.
void World::SetAlarm(Behaviour& behaviour, uint64_t frame) {
    alarms_.push_back({frame, Ref<Behaviour>(&behaviour)});
    std::push_heap(alarms_.begin(), alarms_.end(), kLaterAlarm);
}

void World::RingAlarms() {
    auto ring = [this](Alarm& alarm) {
        Behaviour* b = alarm.behaviour.Get();
        // Filters stale entries: if a behaviour set an alarm for frame 100 and then slept anew
        // until 150, the entry for 100 no longer matches wakeFrame_ and wakes nobody.
        if (b != nullptr && b->wakeFrame_ == alarm.frame) {
            b->WakeTicks();
        }
    };
    const float delta = clock_.Delta();
    // An exact comparison, so any change of delta wakes the sleepers with a current alarm and
    // empties the heap. WakeTicks must not set an alarm from here, as that would grow the vector
    // being walked.
    if (delta != alarmDelta_) {
        alarmDelta_ = delta;
        for (Alarm& alarm : alarms_) {
            ring(alarm);
        }
        alarms_.clear();
        return;
    }
    const uint64_t now = clock_.FrameCount();
    // Uses <= so that an alarm set for a frame already past still rings. pop_heap moves the
    // earliest alarm to the back, where it is rung and then dropped.
    while (!alarms_.empty() && alarms_.front().frame <= now) {
        std::pop_heap(alarms_.begin(), alarms_.end(), kLaterAlarm);
        ring(alarms_.back());
        alarms_.pop_back();
    }
}

void World::RunLateTicks() {
    // Counted after the ticks, so behaviours attached during them are within range, but their
    // pending first frame keeps their idle byte nonzero until the next frame.
    const size_t count = lateTickWalk_.Size();
    LookAhead ahead(lateTickWalk_.behaviours, lateTickWalk_.idle, count);
    for (size_t i = 0; i < count; ++i) {
        if (lateTickWalk_.idle[i] != 0) {
            continue;
        }
        ahead.Next();
        Behaviour* b = lateTickWalk_.behaviours[i];
        b->LateTick();
        if (!b->lateTicks_ && b->lateTickSlot_ == i) {
            lateTickWalk_.Leave(b, b->lateTickSlot_, walkHasHoles_);
        }
    }
}

// --- Objects -------------------------------------------------------------------------------

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> object(new (nodes_) SceneObject(this, std::move(name)));
    SceneObject* raw = object.get();
    // The new object takes over its parent's scene and activity directly, so one made under an
    // inactive parent starts inactive in the hierarchy.
    if (parent != nullptr) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        raw->scene_ = ActiveScene();
        raw->scene_->AddRoot(std::move(object));
    }
    return raw;
}

SceneObject* World::CreateRootIn(Scene& scene, std::string name) {
    std::unique_ptr<SceneObject> object(new (nodes_) SceneObject(this, std::move(name)));
    SceneObject* raw = object.get();
    raw->scene_ = &scene;
    scene.AddRoot(std::move(object));
    return raw;
}

void World::MoveRoot(SceneObject& root, Scene& to) {
    Scene* from = root.scene_;
    // Does nothing for a move within the same scene, for an object that has a parent, or for a
    // live source scene.
    if (from == &to || root.parent_ != nullptr || (from != nullptr && from->IsLive())) {
        return;
    }
    std::unique_ptr<SceneObject> owned = from != nullptr ? from->TakeRoot(&root) : nullptr;
    if (!owned) {
        return;
    }
    // The whole tree points at its new scene before any hook can run and ask for it.
    root.SetSceneRecursive(&to);
    to.AddRoot(std::move(owned));
    if (to.IsLive()) {
        BringToLife(root);
    }
}

// Each copy is first made a root of `scene`, then taken back out by its parent's call. For A with
// child B, B is added, taken and put under A, and then A is added, so a single root remains.
// Children keep their order, and components are left to the copier.
SceneObject* World::CloneShape(const SceneObject& source, Scene* scene) {
    std::unique_ptr<SceneObject> copy(new (nodes_) SceneObject(this, source.name_));
    copy->scene_ = scene;
    copy->localPosition_ = source.localPosition_;
    copy->localEuler_ = source.localEuler_;
    copy->localRotation_ = source.localRotation_;
    copy->localScale_ = source.localScale_;
    copy->layer_ = source.layer_;
    copy->activeSelf_ = source.activeSelf_;
    copy->children_.reserve(source.children_.size());
    for (const auto& child : source.children_) {
        SceneObject* childCopy = CloneShape(*child, scene);
        std::unique_ptr<SceneObject> owned = scene->TakeRoot(childCopy);
        owned->parent_ = copy.get();
        copy->children_.push_back(std::move(owned));
    }
    SceneObject* raw = copy.get();
    scene->AddRoot(std::move(copy));
    return raw;
}

SceneObject* World::Instantiate(const SceneObject& source, SceneObject* parent, bool keepWorld) {
    // The copy is built in the inert scene, so no hook runs before the whole tree exists.
    SceneObject* copy = CloneShape(source, inert_.get());
    // CloneShape copies only activeSelf_, so the activity through the hierarchy has to be worked
    // out here.
    copy->UpdateActiveInHierarchy();
    std::string error;
    bool copied = copier_ != nullptr && copier_->CopyComponents(source, *copy, error);
    if (copier_ == nullptr) {
        error = "no component copier is installed";
    }
    if (!copied) {
        Log::Error("Cannot instantiate \"" + source.Name() + "\": " + error, source.Path());
        // The returned owner is dropped at once, which frees the half-built tree; none of its
        // hooks have run, since the scene is inert.
        inert_->TakeRoot(copy);
        return nullptr;
    }
    Scene* target = parent != nullptr ? parent->scene_ : ActiveScene();
    // With a parent, the move out of the inert scene is left to SetParent, and keepWorld matters
    // only there. Without one, the steps below do it.
    if (parent != nullptr) {
        copy->SetParent(parent, keepWorld);
    } else {
        std::unique_ptr<SceneObject> owned = inert_->TakeRoot(copy);
        owned->SetSceneRecursive(target);
        target->AddRoot(std::move(owned));
        if (target->IsLive()) {
            BringToLife(*copy);
        }
    }
    return copy;
}

void World::ComponentAttached(Component* component) {
    Scene* scene = component->owner_->scene_;
    if (scene == nullptr || !scene->IsLive()) {
        return;  // comes to life when its tree enters a live scene
    }
    RegisterInWalk(*component);
    // Set before the hook, so a BringToLife over the same tree during OnCreated does not collect
    // this component a second time.
    component->created_ = true;
    component->OnCreated();
    component->RefreshActivation();
    for (size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->OnComponentAttached(*component);
    }
}

void World::BringToLife(SceneObject& root) {
    // Every component of the tree is registered and created before any becomes enabled.
    std::vector<Component*> fresh;
    // Collects a node's own components before those of its children, and only ones not yet
    // created, so a tree that is partly alive already is not created twice.
    std::function<void(SceneObject&)> collect = [&](SceneObject& node) {
        for (auto& c : node.components_) {
            if (!c->created_) {
                fresh.push_back(c.get());
            }
        }
        for (auto& child : node.children_) {
            collect(*child);
        }
    };
    collect(root);
    // Marked in a separate pass: once hooks start, the tree counts as created, and a component
    // that a hook adds goes through ComponentAttached instead of this list.
    for (Component* c : fresh) {
        RegisterInWalk(*c);
        c->created_ = true;
    }
    for (Component* c : fresh) {
        c->OnCreated();
    }
    for (Component* c : fresh) {
        c->RefreshActivation();
    }
}

// Takes effect at once for the whole subtree, while the hooks and the freeing wait. The flag is
// set before RunStateChanged so that the call already sees it.
void World::MarkDestroyRequested(SceneObject& object) {
    object.destroyRequested_ = true;
    for (auto& c : object.components_) {
        c->destroyRequested_ = true;
        c->RunStateChanged();
    }
    for (auto& child : object.children_) {
        MarkDestroyRequested(*child);
    }
}

void World::Destroy(SceneObject* object) {
    // A repeated request, or one for a child of an object already being destroyed, ends here, so
    // an object is not queued twice.
    if (object == nullptr || object->IsDestroyRequested()) {
        return;
    }
    MarkDestroyRequested(*object);
    StructureChanged();
    destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (component == nullptr || component->IsDestroyRequested()) {
        return;
    }
    component->destroyRequested_ = true;
    component->RunStateChanged();
    StructureChanged();
    destroyQueue_.emplace_back(component);
}

void World::KeepAcrossLoads(SceneObject* object) {
    if (object == nullptr) {
        return;
    }
    // The whole tree moves, not only the object: keeping C in A/B/C takes A and B along.
    SceneObject* root = object->Root();
    if (root->scene_ == persistent_.get()) {
        return;
    }
    Scene* from = root->scene_;
    std::unique_ptr<SceneObject> owned = from->TakeRoot(root);
    if (!owned) {
        return;
    }
    root->SetSceneRecursive(persistent_.get());
    persistent_->AddRoot(std::move(owned));
    // Components from a live scene are running already and go on without new hooks; only a tree
    // from a scene that was not live still has to be created.
    if (!from->IsLive()) {
        BringToLife(*root);
    }
}

void World::ProcessDestruction() {
    // Two buffers swap roles, so a frame that destroys things allocates nothing once warm.
    const bool destroying = !destroyQueue_.empty();
    // Hooks may request further destruction; the loop goes on until the queue stays empty, so
    // those objects go in this frame too.
    while (!destroyQueue_.empty()) {
        StructureChanged();
        std::vector<Ref<Object>>& batch = destroyBatch_;
        batch.clear();
        // The queue is left as an empty buffer, so a Destroy called from a hook does not grow the
        // vector being walked below.
        batch.swap(destroyQueue_);
        for (const auto& ref : batch) {
            // Null when the target already went, for example with its parent; both casts then give
            // null and the entry is skipped.
            Object* target = ref.Get();
            if (auto* object = dynamic_cast<SceneObject*>(target)) {
                DestroyTree(*object);
                // Frees the tree at the end of this branch, after DestroyTree has run the hooks of
                // every node in it.
                std::unique_ptr<SceneObject> owned = object->DetachFromParent();
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                DestroyComponentNow(*component);
            }
        }
        batch.clear();
    }
    // The stamp moves once more after the objects are gone: a lookup made by a destruction hook
    // while they still stood must not outlive them.
    if (destroying) {
        StructureChanged();
    }
    // Runs even when nothing was destroyed, because finished first frames and steps that were
    // given up also leave holes.
    CompactWalk();
}

// Runs hooks and unregisters but frees nothing, so a child's hooks can still reach its parent. A
// node's components go before its children's.
void World::DestroyTree(SceneObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        c.destroyRequested_ = true;
        c.RunStateChanged();
        // OnDisabled is only for components last seen active. Both flags are cleared before their
        // hooks, so a nested pass does not call the hooks again.
        if (c.created_ && c.activeSeen_) {
            c.activeSeen_ = false;
            c.OnDisabled();
        }
        if (c.created_) {
            c.created_ = false;
            c.OnDestroyed();
        }
        // Last, so deferred calls and routines started by the two hooks above are cancelled as
        // well.
        UnregisterFromWalk(c);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        DestroyTree(*object.children_[i]);
    }
}

void World::DestroyComponentNow(Component& component) {
    component.RunStateChanged();
    if (component.created_ && component.activeSeen_) {
        component.activeSeen_ = false;
        component.OnDisabled();
    }
    if (component.created_) {
        component.created_ = false;
        component.OnDestroyed();
    }
    UnregisterFromWalk(component);
    component.owner_->ForgetWatcher(component);
    auto& list = component.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        // Taken out of the list before it is freed, so the component's destructor runs when the
        // owner no longer lists it.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

void World::RegisterInWalk(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (b == nullptr) {
        return;
    }
    // A behaviour that already had its first frame is not queued for another one.
    if (!b->firstFrameDone_) {
        b->firstFrameSlot_ = firstFrameWalk_.size();
        firstFrameWalk_.push_back(b);
    }
    const uint8_t reasons = IdleReasons(*b);
    if (b->ticks_) {
        b->tickSlot_ = tickWalk_.Add(b, reasons);
    }
    if (b->lateTicks_) {
        // Late ticks take no notice of the sleep.
        b->lateTickSlot_ = lateTickWalk_.Add(b, reasons & ~StepWalk::kAsleep);
    }
}

// Both vectors grow together and must keep equal length, since one index serves both.
size_t World::StepWalk::Add(Behaviour* b, uint8_t reasons) {
    behaviours.push_back(b);
    idle.push_back(reasons);
    return behaviours.size() - 1;
}

// `slot` is the behaviour's own field, passed by reference, so clearing it here makes a second
// call harmless. The check that b really sits there protects another behaviour's entry from an
// outdated index.
void World::StepWalk::Leave(Behaviour* b, size_t& slot, bool& holes) {
    if (slot < behaviours.size() && behaviours[slot] == b) {
        behaviours[slot] = nullptr;
        idle[slot] = kHole;
        holes = true;
    }
    slot = Behaviour::kNoSlot;
}

// Moves entries down in order and tells each its new place: A, hole, C becomes A, C, and C's slot
// goes from 2 to 1. The member pointer picks which slot field belongs to this walk.
void World::StepWalk::CloseHoles(size_t Behaviour::*slot) {
    size_t kept = 0;
    for (size_t i = 0; i < behaviours.size(); ++i) {
        if (Behaviour* b = behaviours[i]) {
            behaviours[kept] = b;
            idle[kept] = idle[i];
            b->*slot = kept;
            ++kept;
        }
    }
    behaviours.resize(kept);
    idle.resize(kept);
}

void World::UnregisterFromWalk(Component& component) {
    // Applies to any component, not only behaviours, since any of them can own deferred calls and
    // routines.
    scheduler_.CancelAll(&component);
    routines_.StopAll(&component);
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (b != nullptr) {
        if (b->firstFrameSlot_ < firstFrameWalk_.size() && firstFrameWalk_[b->firstFrameSlot_] == b) {
            firstFrameWalk_[b->firstFrameSlot_] = nullptr;
            walkHasHoles_ = true;
        }
        b->firstFrameSlot_ = Behaviour::kNoSlot;
        tickWalk_.Leave(b, b->tickSlot_, walkHasHoles_);
        lateTickWalk_.Leave(b, b->lateTickSlot_, walkHasHoles_);
    }
}

void World::SetTickAsleep(Behaviour& behaviour, bool asleep) {
    behaviour.ticksAsleep_ = asleep;
    const size_t slot = behaviour.tickSlot_;
    if (slot < tickWalk_.Size() && tickWalk_.behaviours[slot] == &behaviour) {
        // Recomputed whole rather than by flipping one bit: waking a behaviour that is also
        // inactive takes the byte from 3 to 2, and it still does not run.
        tickWalk_.idle[slot] = IdleReasons(behaviour);
    }
}

void World::RefreshWalkEntries(Behaviour& behaviour) {
    const uint8_t reasons = IdleReasons(behaviour);
    const size_t slot = behaviour.tickSlot_;
    if (slot < tickWalk_.Size() && tickWalk_.behaviours[slot] == &behaviour) {
        tickWalk_.idle[slot] = reasons;
    }
    const size_t lateSlot = behaviour.lateTickSlot_;
    if (lateSlot < lateTickWalk_.Size() && lateTickWalk_.behaviours[lateSlot] == &behaviour) {
        lateTickWalk_.idle[lateSlot] = reasons & ~StepWalk::kAsleep;
    }
}

void World::CompactWalk() {
    if (!walkHasHoles_) {
        return;
    }
    // Order is kept, so registration order survives. Every remembered index may change here, which
    // is why this must not happen inside a walk.
    std::erase(firstFrameWalk_, nullptr);
    for (size_t i = 0; i < firstFrameWalk_.size(); ++i) {
        firstFrameWalk_[i]->firstFrameSlot_ = i;
    }
    tickWalk_.CloseHoles(&Behaviour::tickSlot_);
    lateTickWalk_.CloseHoles(&Behaviour::lateTickSlot_);
    walkHasHoles_ = false;
}

// --- Lookup --------------------------------------------------------------------------------

SceneObject* World::Find(std::string_view path) const {
    for (const auto& scene : scenes_) {
        if (SceneObject* found = scene->Find(path)) {
            return found;
        }
    }
    return persistent_ ? persistent_->Find(path) : nullptr;
}

SceneObject* World::FindByName(std::string_view name) const {
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        // The visit cannot be stopped early, so the null test keeps the first match while the rest
        // are passed over.
        if (found == nullptr && o.Name() == name) {
            found = &o;
        }
    });
    return found;
}

void World::ForEachObject(const std::function<void(SceneObject&)>& visit,
                          bool includeInactive) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& node) {
        // Leaving here skips the whole subtree, so testing activeSelf_ alone is enough: an
        // inactive ancestor has already cut the walk. Objects being destroyed are skipped even
        // when inactive ones are asked for.
        if (node.IsDestroyRequested() || (!includeInactive && !node.activeSelf_)) {
            return;
        }
        visit(node);
        for (size_t i = 0; i < node.children_.size(); ++i) {
            walk(*node.children_[i]);
        }
    };
    auto walkScene = [&](const Scene& scene) {
        for (size_t i = 0; i < scene.roots_.size(); ++i) {
            walk(*scene.roots_[i]);
        }
    };
    for (const auto& scene : scenes_) {
        walkScene(*scene);
    }
    if (persistent_) {
        walkScene(*persistent_);
    }
}

// --- Scenes --------------------------------------------------------------------------------

Scene* World::ActiveScene() const {
    // The scene added last is the active one.
    return scenes_.empty() ? persistent_.get() : scenes_.back().get();
}

Scene* World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(this, std::move(name)));
    // Live at once, so components attached to its objects get their hooks right away, unlike in a
    // scene still being built by a load.
    scenes_.back()->live_ = true;
    return scenes_.back().get();
}

std::shared_ptr<SceneLoadOperation> World::LoadScene(std::string name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName_ = std::move(name);
    loads_.push_back(op);
    return op;
}

// Handles one operation and one stage per frame: a scene built in frame 10 is activated in frame
// 11 at the earliest. An operation whose activation is held stays at the front and keeps later
// loads waiting.
void World::ProcessSceneLoads() {
    if (loads_.empty()) {
        return;
    }
    SceneLoadOperation& op = *loads_.front();
    if (!op.built_ok_) {
        // This text is reported only when no source is set; otherwise the source can write its own
        // reason over it.
        std::string error = "no scene source is installed";
        op.built_ = std::make_unique<Scene>(this, op.sceneName_);
        if (sceneSource_ != nullptr && sceneSource_->BuildScene(*this, op.sceneName_, *op.built_, error)) {
            op.built_ok_ = true;
            op.progress_ = 0.9f;  // loaded; activation may still be held
            return;
        }
        Log::Error("Cannot load scene \"" + op.sceneName_ + "\": " + error);
        op.built_.reset();
        op.failed_ = true;
        op.done_ = true;
        loads_.erase(loads_.begin());
        return;
    }
    if (op.allowActivation_) {
        ActivateLoadedScene(op);
        // Erased after activation, since loads_ may hold the last owner of `op`. A load queued by
        // a handler is appended, so the front entry is still this one.
        loads_.erase(loads_.begin());
    }
}

void World::ActivateLoadedScene(SceneLoadOperation& op) {
    // The old scenes are gone before the new one is listed, so ActiveScene gives the persistent
    // scene once the list is empty.
    while (!scenes_.empty()) {
        std::unique_ptr<Scene> old = std::move(scenes_.back());
        scenes_.pop_back();
        UnloadScene(std::move(old));
    }
    scenes_.push_back(std::move(op.built_));
    Scene& scene = *scenes_.back();
    scene.live_ = true;
    // By index, because a hook may add roots while the loop runs. Their components, if already
    // created on attachment, are passed over by BringToLife.
    for (size_t i = 0; i < scene.roots_.size(); ++i) {
        BringToLife(*scene.roots_[i]);
    }
    op.progress_ = 1.0f;
    op.done_ = true;
    // Walks a copy, so a handler may add or remove handlers. One removed during the loop is still
    // called this time, and one added waits for the next load.
    auto handlers = sceneLoadedHandlers_;
    for (auto& [id, handler] : handlers) {
        handler(scene);
    }
}

void World::UnloadScene(std::unique_ptr<Scene> scene) {
    if (!scene) {
        return;
    }
    StructureChanged();
    // Marks every root before the first hook runs, so a hook that looks at another object of the
    // scene already finds it being destroyed.
    for (size_t i = 0; i < scene->roots_.size(); ++i) {
        MarkDestroyRequested(*scene->roots_[i]);
    }
    for (size_t i = 0; i < scene->roots_.size(); ++i) {
        DestroyTree(*scene->roots_[i]);
    }
    // Memory goes only after the hooks of all trees have run, and the holes they left in the walks
    // are closed afterwards.
    scene.reset();
    CompactWalk();
}

uint64_t World::AddSceneLoadedHandler(SceneLoadedHandler handler) {
    // Ids start at 1 and count up without reuse, so an old id cannot remove a newer handler.
    sceneLoadedHandlers_.emplace_back(nextHandlerId_, std::move(handler));
    return nextHandlerId_++;
}

void World::RemoveSceneLoadedHandler(uint64_t id) {
    std::erase_if(sceneLoadedHandlers_, [id](const auto& h) { return h.first == id; });
}

}  // namespace engine
