#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

using engine::Behaviour;
using engine::SceneObject;
using engine::World;

namespace {

// Behaviours that write "name" into one log when they tick, and may sleep and wake.
std::vector<std::string> gTicks;

class Sleeper : public Behaviour {
public:
    explicit Sleeper(std::string tag) : tag_(std::move(tag)) {}
    std::function<void(Sleeper&)> onTick;
    void Sleep() { SleepTicks(); }
    void SleepUntil(uint64_t frame) { SleepTicksUntil(frame); }
    bool Passed() const { return TickPassedThisFrame(); }
    void Wake() { WakeTicks(); }
    bool Asleep() const { return TicksAsleep(); }

protected:
    void Tick() override {
        gTicks.push_back(tag_);
        if (onTick) onTick(*this);
    }

private:
    std::string tag_;
};

class TickSleep : public ::testing::Test {
protected:
    void SetUp() override { gTicks.clear(); }
    Sleeper* Add(const char* tag) {
        return world.CreateObject(tag)->AddComponent<Sleeper>(tag);
    }
    std::vector<std::string> Frame() {
        gTicks.clear();
        world.Step();
        return gTicks;
    }
    World world;
};

using Ticks = std::vector<std::string>;

}  // namespace

// A sleeper between two others is woken by the one ahead of it or the one behind it: it ticks
// in its own place, this frame when its place is still to come, else from the next frame.
TEST_F(TickSleep, WokenSleeperTicksInItsOwnPlace) {
    struct Case {
        const char* waker;
        Ticks wakingFrame;
    };
    const Case cases[] = {
        {"a", {"a", "s", "b"}},
        {"b", {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waker);
        World fresh;
        gTicks.clear();
        Sleeper* a = fresh.CreateObject("a")->AddComponent<Sleeper>("a");
        Sleeper* s = fresh.CreateObject("s")->AddComponent<Sleeper>("s");
        Sleeper* b = fresh.CreateObject("b")->AddComponent<Sleeper>("b");
        fresh.Step();
        s->Sleep();
        gTicks.clear();
        fresh.Step();
        EXPECT_EQ(gTicks, (Ticks{"a", "b"})) << "an asleep behaviour is passed over";
        Sleeper* waker = std::string(c.waker) == "a" ? a : b;
        waker->onTick = [s](Sleeper& self) {
            s->Wake();
            self.onTick = nullptr;
        };
        gTicks.clear();
        fresh.Step();
        EXPECT_EQ(gTicks, c.wakingFrame);
        gTicks.clear();
        fresh.Step();
        EXPECT_EQ(gTicks, (Ticks{"a", "s", "b"}));
    }
}

TEST_F(TickSleep, SleepingInItsOwnTickTakesEffectFromTheNextFrame) {
    Sleeper* a = Add("a");
    Add("b");
    world.Step();
    a->onTick = [](Sleeper& self) { self.Sleep(); };
    EXPECT_EQ(Frame(), (Ticks{"a", "b"}));
    EXPECT_EQ(Frame(), (Ticks{"b"}));
    EXPECT_TRUE(a->Asleep());
    a->Wake();
    a->onTick = nullptr;
    EXPECT_EQ(Frame(), (Ticks{"a", "b"}));
}

// The walk closes the holes of destroyed behaviours: a sleeper behind them keeps its sleep and
// is still found when it is woken.
TEST_F(TickSleep, SleepSurvivesTheWalkClosingHoles) {
    SceneObject* gone = world.CreateObject("gone");
    gone->AddComponent<Sleeper>("gone");
    Sleeper* s = Add("s");
    Add("b");
    world.Step();
    s->Sleep();
    world.Destroy(gone);
    EXPECT_EQ(Frame(), (Ticks{"b"}));
    EXPECT_EQ(Frame(), (Ticks{"b"}));
    s->Wake();
    EXPECT_EQ(Frame(), (Ticks{"s", "b"}));
}

TEST_F(TickSleep, WakingDoesNotRunWhatMayNotRun) {
    Sleeper* s = Add("s");
    world.Step();
    s->Sleep();
    s->Owner()->SetActive(false);
    s->Wake();
    EXPECT_EQ(Frame(), Ticks{}) << "an inactive behaviour stays out of the ticks when woken";
    s->Owner()->SetActive(true);
    EXPECT_EQ(Frame(), (Ticks{"s"}));
    s->Sleep();
    world.Destroy(s->Owner());
    s->Wake();
    EXPECT_EQ(Frame(), Ticks{}) << "one destroyed this frame does not tick";
    EXPECT_EQ(Frame(), Ticks{});
}

// A behaviour put to sleep before it comes to life enters the walk asleep.
TEST_F(TickSleep, SleepBeforeComingToLifeIsKept) {
    SceneObject* root = world.CreateRootIn(*world.InertScene(), "built");
    Sleeper* s = root->AddComponent<Sleeper>("s");
    s->Sleep();
    world.MoveRoot(*root, *world.ActiveScene());
    Add("b");
    world.Step();
    EXPECT_EQ(Frame(), (Ticks{"b"}));
    s->Wake();
    EXPECT_EQ(Frame(), (Ticks{"s", "b"}));
}

// An alarm wakes the sleeper just before the ticks of its frame, not earlier; a sleep or a wake
// after it was set makes it void; a change of the scaled delta rings every alarm at once.
TEST_F(TickSleep, AlarmWakesAtItsFrameOrWhenTheDeltaChanges) {
    struct Case {
        const char* name;
        std::function<void(World&, Sleeper&)> meanwhile;  // at the frame after the sleep
        uint64_t wakesAt;                                 // frame of the first tick again
    };
    const Case cases[] = {
        {"alarm", [](World&, Sleeper&) {}, 5},
        {"time scale", [](World& w, Sleeper&) { w.Time().SetTimeScale(0.5f); }, 3},
        {"same scale", [](World& w, Sleeper&) { w.Time().SetTimeScale(1.0f); }, 5},
        {"woken", [](World&, Sleeper& s) { s.Wake(); }, 3},
        {"later alarm", [](World&, Sleeper& s) { s.SleepUntil(8); }, 8},
        {"plain sleep", [](World&, Sleeper& s) { s.Sleep(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        Sleeper* s = fresh.CreateObject("s")->AddComponent<Sleeper>("s");
        fresh.Step();  // frame 1
        s->SleepUntil(5);
        fresh.Step();  // frame 2: asleep
        c.meanwhile(fresh, *s);
        uint64_t woke = 0;
        for (int i = 0; i < 10 && woke == 0; ++i) {
            gTicks.clear();
            fresh.Step();
            woke = gTicks.empty() ? 0 : fresh.Time().FrameCount();
        }
        EXPECT_EQ(woke, c.wakesAt);
    }
}

TEST_F(TickSleep, AlarmOfADestroyedSleeperIsDropped) {
    Sleeper* s = Add("s");
    Add("b");
    world.Step();
    s->SleepUntil(3);
    world.Destroy(s->Owner());
    EXPECT_EQ(Frame(), (Ticks{"b"}));
    EXPECT_EQ(Frame(), (Ticks{"b"}));
    EXPECT_EQ(Frame(), (Ticks{"b"}));
}

// Whether this frame's tick walk has gone past a behaviour's place: before the walk, in the
// walk ahead of it, in its own tick, behind it, and after the walk.
TEST_F(TickSleep, TickPassedFollowsTheWalk) {
    Sleeper* a = Add("a");
    Sleeper* s = Add("s");
    Sleeper* b = Add("b");
    world.Step();
    std::vector<bool> seen;
    a->onTick = [&](Sleeper&) { seen.push_back(s->Passed()); };
    s->onTick = [&](Sleeper& self) { seen.push_back(self.Passed()); };
    b->onTick = [&](Sleeper&) { seen.push_back(s->Passed()); };
    world.Step();
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(s->Passed()) << "after the walk";
}
