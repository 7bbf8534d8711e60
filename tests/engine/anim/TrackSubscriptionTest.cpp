#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProbeSkeleton.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/TrackSubscription.h"
#include "engine/scene/World.h"

namespace {

using engine::SkeletonAnimator;
using engine::TrackNotice;
using engine::TrackSubscription;
using testing::ElementsAre;
using testing::IsEmpty;

// An animator on the probe skeleton and handlers that write "<name>:<kind>" for START and
// COMPLETE notices into one log, so the order of handlers shows too.
class Subscriptions : public testing::Test {
protected:
    TrackSubscription Listen(SkeletonAnimator& to, std::string name) {
        return to.Subscribe([this, name](const TrackNotice& notice) { Record(name, notice); });
    }

    void Record(const std::string& name, const TrackNotice& notice) {
        if (notice.kind == TrackNotice::Kind::START) {
            log.push_back(name + ":start");
        } else if (notice.kind == TrackNotice::Kind::COMPLETE) {
            log.push_back(name + ":complete");
        }
    }

    // Starts the 0.5 s attack and runs it to its end in one frame.
    std::vector<std::string> PlayAttack() {
        log.clear();
        animator->Tracks()->Play(0, "attack", false);
        animator->Step(0.5f);
        return log;
    }

    std::shared_ptr<const engine::SkeletonModel> model = anim_test::LoadProbe();
    engine::World world;
    engine::SceneObject* node = world.CreateObject("Skeleton");
    SkeletonAnimator* animator = node->AddComponent<SkeletonAnimator>(model);
    std::vector<std::string> log;
};

TEST_F(Subscriptions, HandleEndsItsSubscriptionWhenResetDestroyedOrReplaced) {
    struct Case {
        const char* name;
        std::function<void(TrackSubscription&)> end;
    };
    const Case cases[] = {
        {"reset", [](TrackSubscription& s) { s.Reset(); }},
        {"destroyed", [](TrackSubscription& s) { TrackSubscription gone = std::move(s); }},
        {"assigned over", [](TrackSubscription& s) { s = TrackSubscription(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackSubscription kept = Listen(*animator, "kept");
        TrackSubscription ended = Listen(*animator, "ended");
        EXPECT_THAT(PlayAttack(),
                    ElementsAre("kept:start", "ended:start", "kept:complete", "ended:complete"));
        c.end(ended);
        EXPECT_FALSE(ended.IsActive());
        EXPECT_TRUE(kept.IsActive());
        EXPECT_THAT(PlayAttack(), ElementsAre("kept:start", "kept:complete"));
    }
}

TEST_F(Subscriptions, MovedHandleKeepsTheSubscription) {
    TrackSubscription first = Listen(*animator, "a");
    TrackSubscription second = std::move(first);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    first.Reset();  // a moved-from handle owns nothing to end
    EXPECT_THAT(PlayAttack(), ElementsAre("a:start", "a:complete"));
}

TEST_F(Subscriptions, SurviveANewModelAndMayStartBeforeTheFirst) {
    SkeletonAnimator* empty = world.CreateObject("Empty")->AddComponent<SkeletonAnimator>();
    const TrackSubscription early = Listen(*empty, "early");
    const TrackSubscription kept = Listen(*animator, "kept");
    empty->SetModel(model);
    animator->SetModel(anim_test::LoadProbe());
    empty->Tracks()->Play(0, "attack", false);
    empty->Step(0.5f);
    EXPECT_THAT(log, ElementsAre("early:start", "early:complete"));
    EXPECT_THAT(PlayAttack(), ElementsAre("kept:start", "kept:complete"));
}

TEST_F(Subscriptions, AnimatorGoingFirstLeavesInactiveHandles) {
    TrackSubscription handle = Listen(*animator, "a");
    world.Destroy(node);
    world.Step();
    EXPECT_FALSE(handle.IsActive());
    TrackSubscription moved = std::move(handle);
    EXPECT_FALSE(moved.IsActive());
    moved.Reset();  // and its destruction later: nothing left to end, nothing touched
}

// A behaviour that listens through a handle of its own and holds itself in the handler.
class Listener : public engine::Behaviour {
public:
    void Attach(SkeletonAnimator& animator) {
        subscription_ = animator.Subscribe([this](const TrackNotice&) { ++heard; });
    }
    int heard = 0;

private:
    TrackSubscription subscription_;
};

TEST_F(Subscriptions, SubscriberGoingFirstIsNeverCalledAgain) {
    engine::SceneObject* owner = world.CreateObject("Listener");
    owner->AddComponent<Listener>()->Attach(*animator);
    world.Destroy(owner);
    world.Step();
    EXPECT_THAT(PlayAttack(), IsEmpty());  // a call into the gone listener would be a fault
}

TEST_F(Subscriptions, HandlersMayEndSubscriptionsWhileTheyRun) {
    TrackSubscription self;
    TrackSubscription later;
    TrackSubscription added;
    self = animator->Subscribe([&](const TrackNotice& notice) {
        Record("self", notice);
        self.Reset();
        later.Reset();
        added = Listen(*animator, "added");
    });
    later = Listen(*animator, "later");
    EXPECT_THAT(PlayAttack(), ElementsAre("self:start", "added:complete"))
        << "the ended ones hear nothing more, not even the rest of their notice; the added one "
           "hears from the next notice on";
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(later.IsActive());
    EXPECT_THAT(PlayAttack(), ElementsAre("added:start", "added:complete"));
}

// A handler may own a handle of the same list: ending the one ends the other as its handler
// is destroyed, which must not disturb the list while it removes the first.
TEST_F(Subscriptions, HandlerOwningAnotherHandleMayBeEnded) {
    // The inner handler holds a token, so its destruction shows: it is removed only while the
    // outer one is swept out, and must not be left behind in the list.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> innerAlive = token;
    auto inner = std::make_shared<TrackSubscription>(animator->Subscribe(
        [this, token](const TrackNotice& notice) { Record("inner", notice); }));
    token.reset();
    TrackSubscription outer =
        animator->Subscribe([this, inner](const TrackNotice& notice) { Record("outer", notice); });
    const std::weak_ptr<TrackSubscription> watch = inner;
    inner.reset();
    EXPECT_THAT(PlayAttack(),
                ElementsAre("inner:start", "outer:start", "inner:complete", "outer:complete"));
    outer.Reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(innerAlive.expired()) << "the handler its handle ended is destroyed too";
    EXPECT_THAT(PlayAttack(), IsEmpty());
}

}  // namespace
