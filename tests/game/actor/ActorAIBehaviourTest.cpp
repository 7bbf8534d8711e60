/*
 * Pins down how the actor AI base keeps its orders and turns them into update calls. ProbeAI
 * overrides the hooks and writes each call into a list, so a test compares the exact sequence a
 * frame produced. IssueOrder applies an order at once and drops the others, QueueOrder waits for a
 * tick, and FinishOrder moves on to the next one; Destination follows the current order's aim.
 * Updates run just while the actor is ready and alive, so the fixture makes its actor ready before
 * the tests begin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActorFixtures.h"
#include "game/actor/ActorAIBehaviour.h"
#include "game/actor/ActorOrder.h"

namespace {

using namespace actor_test;
using game::ActorOrder;

// Records every update the base dispatches and every order it applies.
class ProbeAI : public game::ActorAIBehaviour {
public:
    std::vector<std::string> calls;
    using ActorAIBehaviour::FinishOrder;

protected:
    // Reads the current order, so the base must have set it before it calls this hook.
    void ReceiveOrder() override { calls.push_back("receive:" + CurrentOrder()->order); }
    void UpdateDefault() override { calls.push_back("default"); }
    void UpdateIdle() override { calls.push_back("idle"); }
    void UpdatePatrol() override { calls.push_back("patrol"); }
    void UpdateMove() override { calls.push_back("move"); }
    void UpdateAttack() override { calls.push_back("attack"); }
    void UpdateGeneric() override { calls.push_back("generic"); }
};

using Calls = std::vector<std::string>;

class ActorAIBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        actor = MakeActor(world, {.name = "zombie"});
        ai = actor->Owner()->AddComponent<ProbeAI>();
        target = MakeActor(world, {.name = "hero", .position = {2.0f, 1.0f, 0.0f}});
        other = MakeActor(world, {.name = "other"});
        world.Step();  // constructs; the actor is not ready yet
        // Readiness is raised by hand after the first step; until then the AI would hold its
        // orders and run nothing.
        actor->DispatchReady();
        ai->calls.clear();
    }
    // One frame, and the calls it made.
    Calls Frame() {
        // Clearing first drops what was recorded since the last frame, such as the "receive:"
        // entry of an IssueOrder call.
        ai->calls.clear();
        world.Step();
        return ai->calls;
    }

    engine::World world;
    FixtureActor* actor = nullptr;
    FixtureActor* target = nullptr;
    FixtureActor* other = nullptr;
    ProbeAI* ai = nullptr;
};

TEST_F(ActorAIBehaviourTest, VerbsDispatchToTheirUpdateThenTheGenericOne) {
    // With no order even the generic update is left out.
    EXPECT_EQ(Frame(), (Calls{"default"})) << "no orders";
    const struct {
        const char* verb;
        Calls calls;
    } cases[] = {
        {"idle", {"idle", "generic"}}, {"patrol", {"patrol", "generic"}},
        {"move", {"move", "generic"}}, {"attack", {"attack", "generic"}},
        {"dance", {"generic"}},        {"Idle", {"generic"}},
    };
    for (const auto& c : cases) {
        // Each new order replaces the last, so the cases don't pile up. An unknown verb reaches
        // the generic update alone, and so does "Idle", since verbs are case-sensitive.
        ai->IssueOrder(c.verb);
        EXPECT_EQ(Frame(), c.calls) << c.verb;
    }
}

TEST_F(ActorAIBehaviourTest, AttackWaitsWhileTheActorCannotAttack) {
    ai->IssueOrder("attack", target);
    // The attack update alone is held back; the order stays current and resumes without being
    // issued again.
    actor->canAttack = false;
    EXPECT_EQ(Frame(), (Calls{"generic"}));
    actor->canAttack = true;
    EXPECT_EQ(Frame(), (Calls{"attack", "generic"}));
}

TEST_F(ActorAIBehaviourTest, NothingRunsBeforeReadyOrAfterDeathAndAllRunsBetween) {
    FixtureActor* fresh = MakeActor(world, {.name = "fresh"});
    auto* freshAI = fresh->Owner()->AddComponent<ProbeAI>();
    // Queued before the actor is ready, and must survive the two idle steps.
    freshAI->QueueOrder("idle");
    world.Step();
    world.Step();
    EXPECT_TRUE(freshAI->calls.empty()) << "not ready";
    // Ready: the order queued meanwhile is the first thing it does.
    fresh->DispatchReady();
    world.Step();
    EXPECT_EQ(freshAI->calls, (Calls{"receive:idle", "idle", "generic"}));

    ai->IssueOrder("move", Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Frame(), (Calls{"move", "generic"}));
    actor->alive = false;
    EXPECT_TRUE(Frame().empty()) << "dead";
    EXPECT_TRUE(ai->CurrentOrder()->Is("move")) << "the order waits, it is not dropped";
    actor->alive = true;
    // No "receive:" entry here: the order carries on after the pause and isn't applied a second
    // time.
    EXPECT_EQ(Frame(), (Calls{"move", "generic"}));
}

TEST_F(ActorAIBehaviourTest, AnAIWithoutActorDisablesItself) {
    auto* orphan = world.CreateObject("orphan")->AddComponent<ProbeAI>();
    world.Step();
    EXPECT_FALSE(orphan->IsEnabled());
    EXPECT_TRUE(orphan->calls.empty());
    EXPECT_TRUE(ai->IsEnabled()) << "one beside its actor stays on";
}

TEST_F(ActorAIBehaviourTest, IssueReplacesEveryOrderAndAppliesAtOnce) {
    ai->QueueOrder("idle");
    ai->QueueOrder("move", Vec3(3.0f, 0.0f, 0.0f));
    ai->QueueOrder("patrol");
    // Whatever is recorded from here comes from IssueOrder alone, with no frame in between.
    ai->calls.clear();
    ai->IssueOrder("attack", target);
    // The order being carried out still counts in Orders, hence one and not zero.
    ASSERT_EQ(ai->Orders().size(), 1u);
    EXPECT_EQ(ai->calls, (Calls{"receive:attack"}));
    EXPECT_TRUE(ai->CurrentOrder()->Is("attack", target));
    EXPECT_EQ(ai->Destination(), Vec3(2.0f, 1.0f, 0.0f));
}

TEST_F(ActorAIBehaviourTest, QueuedOrderIsAppliedOnTheNextTick) {
    ai->QueueOrder("idle");
    EXPECT_EQ(ai->CurrentOrder(), nullptr);
    EXPECT_TRUE(ai->calls.empty());
    // Taking the order up and its first update happen in the same frame.
    EXPECT_EQ(Frame(), (Calls{"receive:idle", "idle", "generic"}));
}

TEST_F(ActorAIBehaviourTest, DestinationFollowsAMovingTarget) {
    ai->IssueOrder("attack", target);
    target->Owner()->SetLocalPosition({4.0f, -1.0f, 0.0f});
    // The destination is taken from the target again during the frame, not fixed when the order
    // was issued.
    Frame();
    EXPECT_EQ(ai->Destination(), Vec3(4.0f, -1.0f, 0.0f));

    ai->IssueOrder("idle");
    EXPECT_EQ(ai->Destination(), Vec3(4.0f, -1.0f, 0.0f)) << "an order without aim keeps it";
}

TEST_F(ActorAIBehaviourTest, FinishOrderMovesOnToTheNextOrder) {
    ai->FinishOrder();
    EXPECT_TRUE(ai->calls.empty()) << "no current order: nothing changes";
    EXPECT_EQ(ai->Destination(), Vec3());

    ai->IssueOrder("move", Vec3(1.0f, 2.0f, 0.0f));
    ai->QueueOrder("attack", target);
    ai->QueueOrder("idle");
    ai->FinishOrder();
    EXPECT_TRUE(ai->CurrentOrder()->Is("attack", target));
    EXPECT_EQ(ai->Destination(), Vec3(2.0f, 1.0f, 0.0f));

    ai->FinishOrder();
    EXPECT_TRUE(ai->CurrentOrder()->Is("idle"));
    // Unlike IssueOrder, which keeps the old destination for an order without aim, moving on from
    // a finished order resets it to infinity first.
    EXPECT_TRUE(std::isinf(ai->Destination().x)) << "an order without aim leaves +infinity";
    EXPECT_GT(ai->Destination().y, 0.0f);

    ai->FinishOrder();
    EXPECT_EQ(ai->CurrentOrder(), nullptr);
    EXPECT_TRUE(ai->Orders().empty());
    EXPECT_EQ(Frame(), (Calls{"default"}));
}

TEST_F(ActorAIBehaviourTest, ClearedCurrentOrderRunsOnUntilFinished) {
    ai->IssueOrder("move", Vec3(1.0f, 0.0f, 0.0f));
    ai->ClearOrders();
    // Clearing leaves the order in progress as the current one, though it empties the queue behind
    // it.
    EXPECT_TRUE(ai->CurrentOrder()->Is("move"));
    ai->QueueOrder("move", Vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(Frame(), (Calls{"move", "generic"})) << "the old order is still current";
    // Both orders have the verb "move", so the destination is what tells which one is current.
    EXPECT_EQ(ai->Destination(), Vec3(1.0f, 0.0f, 0.0f));

    // Finishing the old order must not drop the equal-looking new one.
    ai->FinishOrder();
    ASSERT_EQ(ai->Orders().size(), 1u);
    EXPECT_EQ(ai->Destination(), Vec3(5.0f, 0.0f, 0.0f));
}

TEST(ActorOrderTest, IsComparesTheVerbAndOptionallyTheTarget) {
    engine::World world;
    FixtureActor* a = MakeActor(world, {.name = "a"});
    FixtureActor* b = MakeActor(world, {.name = "b"});
    const ActorOrder attackA = ActorOrder::Create("attack", a);
    EXPECT_TRUE(attackA.Is("attack"));
    EXPECT_TRUE(attackA.Is("attack", a));
    // The target is compared just when one is passed: the same order matches "attack" alone but
    // not "attack" on another actor.
    EXPECT_FALSE(attackA.Is("attack", b));
    EXPECT_FALSE(attackA.Is("move", a));
    EXPECT_TRUE(ActorOrder::Create("attack").Is("attack"));
    EXPECT_FALSE(ActorOrder::Create("attack").Is("attack", a));

    const ActorOrder toPoint = ActorOrder::Create("move", Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(toPoint.HasLocation());
    EXPECT_EQ(toPoint.Target(), nullptr);
    EXPECT_FALSE(attackA.HasLocation());
    // Two orders made alike are still different orders. This is what lets a finished order be told
    // from a queued one with the same content.
    EXPECT_FALSE(ActorOrder::Create("idle").SameOrderAs(ActorOrder::Create("idle")));
}

}  // namespace
