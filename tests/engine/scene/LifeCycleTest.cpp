/*
 * Drives small scenes frame by frame through World::Step and compares the exact sequence of
 * life-cycle calls with the expected one. Probe components append "name:step" to the shared gCalls
 * log, so one vector shows both the order within a component and the interleaving between
 * components. A frame is expected to run the pending first frames, then all ticks, then all late
 * ticks, and last the requested destructions. Tests clear the log between phases to look at a
 * single frame, and hook functions on a probe change the scene in the middle of a walk. Other
 * tests count calls, follow references to destroyed targets, or check which world is current.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

using engine::Behaviour;
using engine::SceneObject;
using engine::World;

namespace {

// Records every life-cycle call of every probe, in order, as "name:step".
std::vector<std::string> gCalls;

// Each hook logs before it runs its callback, so whatever the callback causes lands after the
// probe's own entry. A tick of "a" that disables "m" reads "a:tick", "m:disabled".
class Probe : public Behaviour {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    std::function<void(Probe&)> onTick;
    std::function<void(Probe&)> onFirstFrame;

protected:
    void OnCreated() override { Record("created"); }
    void OnEnabled() override { Record("enabled"); }
    void OnFirstFrame() override {
        Record("first");
        if (onFirstFrame) onFirstFrame(*this);
    }
    void Tick() override {
        Record("tick");
        if (onTick) onTick(*this);
    }
    void LateTick() override { Record("late"); }
    void OnDisabled() override { Record("disabled"); }
    void OnDestroyed() override { Record("destroyed"); }

private:
    void Record(const char* step) { gCalls.push_back(tag_ + ":" + step); }
    std::string tag_;
};

class LifeCycle : public ::testing::Test {
protected:
    // The log is global and outlives a test, and a world logs disabled and destroyed calls while
    // shutting down, after the test body. Without the clear, those entries would open the next
    // test's log.
    void SetUp() override { gCalls.clear(); }
    World world;
};

}  // namespace

TEST_F(LifeCycle, RunsStepsInOrderAcrossFrames) {
    SceneObject* obj = world.CreateObject("A");
    obj->AddComponent<Probe>("a");
    // Both calls run inside AddComponent, before any frame is stepped.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:created", "a:enabled"}));
    world.Step();
    world.Step();
    world.Destroy(obj);
    EXPECT_EQ(gCalls.back(), "a:late") << "destruction waits for the end of the frame";
    // The object is already marked when this frame starts, so the frame adds no third tick or late
    // tick, only "a:disabled" and "a:destroyed" at its end.
    world.Step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:created", "a:enabled", "a:first", "a:tick",
                                                "a:late", "a:tick", "a:late", "a:disabled",
                                                "a:destroyed"}));
}

TEST_F(LifeCycle, FirstFramesOfAllRunBeforeAnyTick) {
    world.CreateObject("A")->AddComponent<Probe>("a");
    world.CreateObject("B")->AddComponent<Probe>("b");
    // Drops the created and enabled entries, leaving only the frame under test.
    gCalls.clear();
    world.Step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:first", "b:first", "a:tick", "b:tick",
                                                "a:late", "b:late"}));
}

TEST_F(LifeCycle, DisabledBeforeFirstFrameStartsOnFirstEnable) {
    SceneObject* obj = world.CreateObject("A");
    auto* probe = obj->AddComponent<Probe>("a");
    // Disabling comes after creation has already enabled the probe, but before a frame ran, so its
    // first frame stays pending however many frames pass.
    probe->SetEnabled(false);
    world.Step();
    world.Step();
    EXPECT_FALSE(probe->HasRunFirstFrame());
    gCalls.clear();
    probe->SetEnabled(true);
    world.Step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:enabled", "a:first", "a:tick", "a:late"}));
}

TEST_F(LifeCycle, InactiveParentHoldsChildrenBack) {
    SceneObject* parent = world.CreateObject("P");
    SceneObject* child = world.CreateObject("C", parent);
    child->AddComponent<Probe>("c");
    parent->SetActive(false);
    // The child's own flag stays on while its effective state follows the parent. That is what
    // lets it come back later without being activated itself.
    EXPECT_FALSE(child->IsActiveInHierarchy());
    EXPECT_TRUE(child->IsActiveSelf());
    world.Step();
    // No "c:first" appears: the child was switched off before its first frame, so the step adds
    // nothing to the log.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c:created", "c:enabled", "c:disabled"}));
    parent->SetActive(true);
    world.Step();
    EXPECT_EQ(gCalls.back(), "c:late");
}

TEST_F(LifeCycle, ObjectsCreatedDuringTheWalkJoinTheNextFrame) {
    auto* spawner = world.CreateObject("S")->AddComponent<Probe>("s");
    spawner->onTick = [this](Probe& self) {
        world.CreateObject("N")->AddComponent<Probe>("n");
        // Spawns once only; otherwise the next frame would create another "n" and log its creation
        // too.
        self.onTick = nullptr;
    };
    world.Step();
    // Creation and enabling happen at once, inside the spawner's tick. The new object still gets
    // no late tick in this frame, although the late walk starts only after it was created.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"s:created", "s:enabled", "s:first", "s:tick",
                                                "n:created", "n:enabled", "s:late"}));
    gCalls.clear();
    world.Step();
    // "n:first" comes ahead of "s:tick" because pending first frames run before the tick walk.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"n:first", "s:tick", "n:tick", "s:late",
                                                "n:late"}));
}

TEST_F(LifeCycle, DestroyedDuringTickSkipsTheRestOfTheFrame) {
    SceneObject* victim = world.CreateObject("V");
    victim->AddComponent<Probe>("v");
    auto* killer = world.CreateObject("K")->AddComponent<Probe>("k");
    // Gets both first frames out of the way, so the logged frame holds only ticks, late ticks and
    // the destruction.
    world.Step();
    // The killer ticks after the victim; put the victim after it by destroying from a first tick.
    killer->onTick = [this, victim](Probe&) { world.Destroy(victim); };
    gCalls.clear();
    world.Step();
    // The victim was created first and has already ticked when the killer runs. It loses its late
    // tick at once, but its disabled and destroyed calls wait until the late walk is over.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"v:tick", "k:tick", "k:late", "v:disabled",
                                                "v:destroyed"}));
}

TEST_F(LifeCycle, DestroyingAComponentLeavesItsObject) {
    SceneObject* obj = world.CreateObject("A");
    auto* a = obj->AddComponent<Probe>("a");
    obj->AddComponent<Probe>("b");
    world.Destroy(a);
    // Both probes are still attached here, so the lookup has to pass over the marked "a" and
    // return "b".
    EXPECT_EQ(obj->FindComponent<Probe>()->IsDestroyRequested(), false)
        << "lookups skip a component whose destruction was requested";
    world.Step();
    EXPECT_EQ(obj->ComponentCount(), 1u);
}

TEST_F(LifeCycle, RefReadsEmptyOnceTheTargetIsDestroyed) {
    SceneObject* obj = world.CreateObject("A");
    auto* probe = obj->AddComponent<Probe>("a");
    engine::Ref<SceneObject> objRef(obj);
    engine::Ref<Probe> probeRef(probe);
    // Converting to a reference of the base type must keep tracking the same component, so this
    // one has to empty along with the other two.
    engine::Ref<engine::Component> baseRef = probeRef;
    world.Destroy(obj);
    EXPECT_TRUE(objRef) << "still there until the end of the frame";
    // IsAlive turns false with the request, while the conversion to bool turns false only when the
    // object is really gone. Code that must ignore doomed targets within the frame needs IsAlive.
    EXPECT_FALSE(objRef.IsAlive());
    world.Step();
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(probeRef.Get(), nullptr);
}

TEST_F(LifeCycle, HookThatDestroysAnotherObjectDuringDestruction) {
    SceneObject* a = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B");
    b->AddComponent<Probe>("b");
    struct Chain : Behaviour {
        World* w;
        SceneObject* next;
        void OnDestroyed() override { w->Destroy(next); }
    };
    auto* chain = a->AddComponent<Chain>();
    // The pointers are read only in the destruction hook, so setting them after AddComponent is
    // early enough.
    chain->w = &world;
    chain->next = b;
    world.Destroy(a);
    // One step must take down both objects: the request for B arrives while A is being destroyed,
    // and is still handled in the same pass.
    world.Step();
    EXPECT_EQ(world.Find("B"), nullptr);
    EXPECT_EQ(gCalls.back(), "b:destroyed");
}

TEST_F(LifeCycle, WorldShutdownDestroysEverything) {
    {
        World local;
        local.CreateObject("A")->AddComponent<Probe>("a");
        // The newest world is the current one, so this steps the local world and not the
        // fixture's.
        engine::World::Current()->Step();
    }
    EXPECT_EQ(gCalls.back(), "a:destroyed");
    // The ended world must hand the role back to the one that was current before it.
    EXPECT_EQ(World::Current(), &world);
}

TEST_F(LifeCycle, WorldsEndingOutOfOrderLeaveTheCurrentOneValid) {
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    // Ends a world that is not the current one, which must leave the second in place.
    first.reset();
    EXPECT_EQ(World::Current(), second.get());
    second.reset();
    // The first world is already gone, so the role has to pass over it and reach the fixture's
    // world.
    EXPECT_EQ(World::Current(), &world);
}

namespace {

// Behaviours with only some of the steps: the walk must keep running the steps they have.
class LateOnly : public Behaviour {
public:
    int lates = 0;

private:
    void LateTick() override { ++lates; }
};

class TickOnly : public Behaviour {
public:
    int ticks = 0;

private:
    void Tick() override { ++ticks; }
};

class FirstFrameOnly : public Behaviour {
public:
    int firsts = 0;

protected:
    void OnFirstFrame() override { ++firsts; }
};

}  // namespace

TEST_F(LifeCycle, BehavioursWithoutSomeStepsKeepTheStepsTheyHave) {
    SceneObject* obj = world.CreateObject("mixed");
    auto* late = obj->AddComponent<LateOnly>();
    auto* first = obj->AddComponent<FirstFrameOnly>();
    auto* tick = obj->AddComponent<TickOnly>();
    obj->AddComponent<Probe>("p");
    for (int i = 0; i < 3; ++i) {
        world.Step();
    }
    EXPECT_EQ(late->lates, 3);
    EXPECT_EQ(tick->ticks, 3);
    // Three frames, but the first frame ran only in the first of them.
    EXPECT_EQ(first->firsts, 1);
    // Off and on again: the steps come back with the activation.
    obj->SetActive(false);
    // A frame with the object inactive adds to no counter, which is why five steps give counts of
    // four below.
    world.Step();
    obj->SetActive(true);
    world.Step();
    EXPECT_EQ(late->lates, 4);
    EXPECT_EQ(tick->ticks, 4);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "p:tick"), 4);
    // One that was left out of a walk is still destroyed cleanly, and the others go on.
    world.Destroy(first);
    world.Step();
    world.Step();
    EXPECT_EQ(tick->ticks, 6);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "p:late"), 6);
}

// A change to a behaviour's activation or life made by another one during the walks holds from
// that moment: the walks skip a behaviour switched off or being destroyed when they reach it,
// and run one switched on when its place is still to come (its tick only once its first frame
// has run). "a" ticks ahead of the target "m" and "z" behind it.
TEST_F(LifeCycle, ChangesMadeDuringTheWalksHoldFromThatMoment) {
    using Log = std::vector<std::string>;
    // `act` runs once from the tick of `actor`; `frame` is the log of that frame and `next` the
    // log of the one after it.
    struct Case {
        const char* name;
        const char* actor;
        std::function<void(World&, Probe& m)> before;  // before the first frame
        std::function<void(World&, Probe& m)> act;
        Log frame;
        Log next;
    };
    auto none = [](World&, Probe&) {};
    auto disable = [](World&, Probe& m) { m.SetEnabled(false); };
    auto enable = [](World&, Probe& m) { m.SetEnabled(true); };
    auto deactivate = [](World&, Probe& m) { m.Owner()->SetActive(false); };
    auto destroy = [](World& w, Probe& m) { w.Destroy(&m); };
    auto destroyObject = [](World& w, Probe& m) { w.Destroy(m.Owner()); };
    const Log all = {"a:tick", "m:tick", "z:tick", "a:late", "m:late", "z:late"};
    const Log withoutM = {"a:tick", "z:tick", "a:late", "z:late"};
    // Position decides the outcome. Enabled by "a", "m" is still to come and gets both tick and
    // late tick; enabled by "z", its tick place has passed and it gets only the late tick.
    // Disabling logs "m:disabled" on the spot, while destruction logs it at the end of the frame.
    const Case cases[] = {
        {"disabled ahead", "a", none, disable,
         {"a:tick", "m:disabled", "z:tick", "a:late", "z:late"}, withoutM},
        {"disabled behind", "z", none, disable,
         {"a:tick", "m:tick", "z:tick", "m:disabled", "a:late", "z:late"}, withoutM},
        {"deactivated ahead", "a", none, deactivate,
         {"a:tick", "m:disabled", "z:tick", "a:late", "z:late"}, withoutM},
        {"destroyed ahead", "a", none, destroy,
         {"a:tick", "z:tick", "a:late", "z:late", "m:disabled", "m:destroyed"}, withoutM},
        {"object destroyed behind", "z", none, destroyObject,
         {"a:tick", "m:tick", "z:tick", "a:late", "z:late", "m:disabled", "m:destroyed"},
         withoutM},
        {"enabled ahead", "a", disable, enable,
         {"a:tick", "m:enabled", "m:tick", "z:tick", "a:late", "m:late", "z:late"}, all},
        {"enabled behind", "z", disable, enable,
         {"a:tick", "z:tick", "m:enabled", "a:late", "m:late", "z:late"}, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        Probe* a = fresh.CreateObject("A")->AddComponent<Probe>("a");
        Probe* m = fresh.CreateObject("M")->AddComponent<Probe>("m");
        Probe* z = fresh.CreateObject("Z")->AddComponent<Probe>("z");
        // Runs the first frames of all three, so no case depends on a pending one.
        fresh.Step();
        c.before(fresh, *m);
        // Lets a frame pass with `before` in effect, so a disabled "m" has really been left out of
        // a walk before it is enabled again.
        fresh.Step();
        Probe* actor = std::string(c.actor) == "a" ? a : z;
        actor->onTick = [&](Probe& self) {
            c.act(fresh, *m);
            // The change is made once, so the following frame shows only its lasting effect.
            self.onTick = nullptr;
        };
        gCalls.clear();
        fresh.Step();
        EXPECT_EQ(gCalls, c.frame);
        gCalls.clear();
        fresh.Step();
        EXPECT_EQ(gCalls, c.next);
    }
}

// Switched on during the walk before its first frame ran, a behaviour waits for the next
// frame's first frames: its tick comes after them, and never in the frame it was switched on.
TEST_F(LifeCycle, EnabledDuringTheWalkBeforeItsFirstFrameWaitsForIt) {
    Probe* a = world.CreateObject("A")->AddComponent<Probe>("a");
    Probe* m = world.CreateObject("M")->AddComponent<Probe>("m");
    // Keeps the first frame of "m" pending through the step below, unlike the enabled cases above,
    // where it had already run.
    m->SetEnabled(false);
    world.Step();
    a->onTick = [&](Probe& self) {
        m->SetEnabled(true);
        self.onTick = nullptr;
    };
    gCalls.clear();
    world.Step();
    // The place of "m" in the tick walk is still ahead when it is enabled, yet it gets neither
    // tick nor late tick, because its first frame has not run.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:tick", "m:enabled", "a:late"}));
    gCalls.clear();
    world.Step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"m:first", "a:tick", "m:tick", "a:late",
                                                "m:late"}));
}
