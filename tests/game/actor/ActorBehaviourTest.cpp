/*
 * Covers the parts every actor shares: draw depth from its height, the height span of its body,
 * the binding of attribute and AI, ownership, events and buffs. FixtureActor exposes what the
 * tests need, and EventProbe writes the handlers that ran into a shared log, so order and number
 * of calls can be compared. Buff tests first give the actor a buff node, since buffs hang there as
 * child objects and lookups go through those children. Many cases work without a world step; those
 * about construction or depth need one, because binding and depth updates happen there.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <typeindex>
#include <vector>

#include "ActorFixtures.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "game/abilities/ActorBuffBehaviour.h"
#include "game/actor/ActorAIBehaviour.h"
#include "game/actor/HeroAttribute.h"
#include "game/actor/ZombieAttribute.h"
#include "support/LogCapture.h"

namespace {

using namespace actor_test;
using game::ActorBehaviour;
using game::ActorEventData;

// Buffs of the test's own: one kind and a kind derived from it.
class PlainBuff : public game::ActorBuffBehaviour {};
// A type of its own, so that lookups accepting derived buffs can be told from those wanting the
// exact type.
class DerivedBuff : public PlainBuff {};

// Writes down which handler ran.
class EventProbe {
public:
    explicit EventProbe(std::vector<std::string>* log, std::string tag,
                        ActorBehaviour* actor = nullptr)
        : log_(log), tag_(std::move(tag)), actor_(actor) {}
    void OnEvent(ActorEventData& evt) {
        // An entry reads "tag:Event", with ":ready" added if the given actor is ready at the
        // moment the handler runs.
        log_->push_back(tag_ + ":" + evt.EventName() +
                        (actor_ != nullptr && actor_->Ready() ? ":ready" : ""));
    }
    // Each call builds a new handler that compares equal to the earlier ones, which is how the
    // removal test can take it off again. It holds the probe's address, so the probe must outlive
    // any dispatch.
    ActorBehaviour::Handler Bound() {
        return ActorBehaviour::Handler::Bind(this, &EventProbe::OnEvent);
    }

private:
    std::vector<std::string>* log_;
    std::string tag_;
    ActorBehaviour* actor_;
};

class ActorBehaviourTest : public ::testing::Test {
protected:
    FixtureActor* Actor(Vec3 position = {}) {
        return MakeActor(world, {.name = "actor", .position = position});
    }
    // Hangs a buff of type B under the actor's buff node, active unless told otherwise.
    template <class B>
    B* Buff(FixtureActor* actor, std::string id, bool active = true) {
        B* buff = world.CreateObject(id)->template AddComponent<B>();
        // The id is moved from only after it has named the object above.
        buff->id = std::move(id);
        buff->target = actor;
        // Needs an actor that went through WithBuffNode; without a node the buff is refused.
        actor->ApplyBuff(buff);
        // Puts the buff straight into its phase without running frames: 1 is running, 2 is already
        // ending.
        buff->transition = active ? 1 : 2;
        return buff;
    }
    FixtureActor* WithBuffNode(FixtureActor* actor) {
        actor->UseBuffNode(world.CreateObject("Buffs", actor->Owner()));
        return actor;
    }

    std::vector<std::string> log;
    engine::World world;
};

TEST(ActorDepthTest, DepthTruncatesTowardZero) {
    // Depth is y times -1000 with the fraction cut off: 0.0125 gives -12.5 and so -12, where
    // rounding down would give -13; -0.0126 gives 12.6 and so 12, where rounding would give 13.
    // Values too large for int32_t stop at its limits and NaN becomes 0, since a plain cast of
    // these is undefined in C++.
    const struct {
        float y;
        int32_t depth;
    } cases[] = {
        {0.0125f, -12},
        {-0.0126f, 12},
        {0.0f, 0},
        {1.0f, -1000},
        {-2.5f, 2500},
        {1e30f, std::numeric_limits<int32_t>::min()},
        {-1e30f, std::numeric_limits<int32_t>::max()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActorBehaviour::DepthAt(c.y), c.depth) << "y " << c.y;
    }
}

TEST_F(ActorBehaviourTest, DynamicDepthFollowsTheNodeThroughTheVirtualSetter) {
    FixtureActor* actor = Actor({0.0f, 0.0125f, 0.0f});
    world.Step();
    EXPECT_EQ(actor->Depth(), -12);
    // Counts calls of the virtual setter, so a depth written straight to the field would show
    // here.
    EXPECT_EQ(actor->depthWrites, 1);
    world.Step();
    EXPECT_EQ(actor->depthWrites, 1) << "an unchanged depth is not written again";
    actor->Owner()->SetLocalPosition({0.0f, -0.0126f, 0.0f});
    world.Step();
    EXPECT_EQ(actor->Depth(), 12);
}

TEST_F(ActorBehaviourTest, FixedDepthIsSetOnceAtConstruct) {
    FixtureActor* actor = Actor({0.0f, 2.0f, 0.0f});
    // Must come before the first step: the depth is still set once at construction, then no longer
    // follows the node.
    actor->SetDynamicDepth(false);
    world.Step();
    EXPECT_EQ(actor->Depth(), -2000);
    actor->Owner()->SetLocalPosition({0.0f, -3.0f, 0.0f});
    world.Step();
    world.Step();
    // Following the move would have given 3000.
    EXPECT_EQ(actor->Depth(), -2000);
    EXPECT_EQ(actor->depthWrites, 1);
}

TEST_F(ActorBehaviourTest, OverlapHeightSpansFromFlyHeightOverTheBodyBox) {
    engine::PhysicsWorld2D physics(world);
    FixtureActor* actor = Actor();
    EXPECT_FALSE(actor->OverlapHeight(0.0f)) << "no body collider";
    // With a box 2 high the span runs from 1 to 1 + 2 = 3, both ends included.
    actor->flyHeight = 1.0f;
    actor->UseBody(actor->Owner()->AddComponent<engine::ColliderBox>(
        engine::ColliderBoxDef{.size = {0.5f, 2.0f}}));
    const struct {
        float height;
        bool inside;
    } cases[] = {{0.5f, false}, {1.0f, true}, {2.0f, true}, {3.0f, true}, {3.01f, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(actor->OverlapHeight(c.height), c.inside) << "height " << c.height;
    }
}

TEST_F(ActorBehaviourTest, ConstructBindsAttributeAndAIOfTheSameObject) {
    engine::SceneObject* object = world.CreateObject("hero");
    auto* record = object->AddComponent<game::HeroAttribute>();
    auto* ai = object->AddComponent<game::ActorAIBehaviour>();
    auto* actor = object->AddComponent<FixtureActor>();
    // Both components are already on the object, yet the actor looks them up only in the step that
    // constructs it.
    EXPECT_EQ(actor->AI(), nullptr) << "nothing is bound before Construct";
    world.Step();
    EXPECT_EQ(actor->GetAttribute<game::HeroAttribute>(), record);
    // A record is found under its own type or a base type; asking for an unrelated type gives null
    // instead of a wrong cast.
    EXPECT_EQ(actor->GetAttribute<game::UnitAttribute>(), record);
    EXPECT_EQ(actor->GetAttribute<game::ZombieAttribute>(), nullptr) << "another record type";
    EXPECT_EQ(actor->GetAI<game::ActorAIBehaviour>(), ai);

    FixtureActor* bare = world.CreateObject("bare")->AddComponent<FixtureActor>();
    world.Step();
    // An actor with neither component constructs normally and returns null for both.
    EXPECT_EQ(bare->GetAI<game::ActorAIBehaviour>(), nullptr);
    EXPECT_EQ(bare->GetAttribute<game::ActorAttribute>(), nullptr);
}

TEST_F(ActorBehaviourTest, SameOwnerComparesOwnerIds) {
    FixtureActor* a = MakeActor(world, {.owner = "zombie"});
    FixtureActor* b = MakeActor(world, {.owner = "zombie"});
    FixtureActor* c = MakeActor(world, {.owner = "Zombie"});
    world.Step();
    EXPECT_TRUE(a->SameOwnerAs(b));
    EXPECT_TRUE(a->SameOwnerAs(a));
    EXPECT_FALSE(a->SameOwnerAs(c)) << "ids compare case-sensitively";
    // No actor is a valid argument and shares an owner with nobody.
    EXPECT_FALSE(a->SameOwnerAs(nullptr));
}

TEST_F(ActorBehaviourTest, ReadyIsSetBeforeActorReadyIsRaised) {
    FixtureActor* actor = Actor();
    EventProbe probe(&log, "probe", actor);
    actor->AddEventHandler("ActorReady", probe.Bound());
    actor->AddEventHandler("Death", probe.Bound());
    EXPECT_FALSE(actor->Ready());
    // The probe asks for readiness inside the handler, so the ":ready" in the log shows that the
    // flag was set before the event went out.
    actor->DispatchReady();
    actor->DispatchDeath();
    EXPECT_TRUE(actor->Ready());
    EXPECT_EQ(log, (std::vector<std::string>{"probe:ActorReady:ready", "probe:Death:ready"}));
}

TEST_F(ActorBehaviourTest, RemovingIgnoresThePriorityAHandlerWasAddedWith) {
    FixtureActor* actor = Actor();
    EventProbe low(&log, "low");
    EventProbe high(&log, "high");
    actor->AddEventHandler("AttackLaunch", low.Bound());
    // Added last but runs first, because of its priority of 100.
    actor->AddPriorityEventHandler("AttackLaunch", high.Bound(), 100);
    actor->DispatchEvent("AttackLaunch");
    EXPECT_EQ(log, (std::vector<std::string>{"high:AttackLaunch", "low:AttackLaunch"}));

    log.clear();
    // The two removals are crossed on purpose: the plain handler goes through the priority call
    // and the other way round. The handler alone identifies the entry.
    actor->RemovePriorityEventHandler("AttackLaunch", low.Bound());
    actor->RemoveEventHandler("AttackLaunch", high.Bound());
    actor->DispatchEvent("AttackLaunch");
    EXPECT_TRUE(log.empty());
}

TEST_F(ActorBehaviourTest, DispatchWithARecordReachesTheRaiser) {
    FixtureActor* actor = Actor();
    // Marks the record as cancelled; the record is passed by reference, so whoever raised the
    // event can read the result afterwards.
    struct Canceller {
        void OnEvent(ActorEventData& evt) { evt.Cancel(); }
    } canceller;
    EventProbe later(&log, "later");
    actor->AddPriorityEventHandler(
        "StatusApply", ActorBehaviour::Handler::Bind(&canceller, &Canceller::OnEvent), 100);
    // Without a priority it comes after the canceller, so an entry in the log would mean the chain
    // went on.
    actor->AddEventHandler("StatusApply", later.Bound());
    auto record = ActorEventData::Create(actor, "StatusApply");
    actor->DispatchEvent("StatusApply", *record);
    EXPECT_TRUE(record->Cancelled());
    EXPECT_TRUE(log.empty()) << "the chain stops at the cancelling handler";
}

TEST_F(ActorBehaviourTest, BuffLookupsByTypeAndById) {
    FixtureActor* actor = WithBuffNode(Actor());
    EXPECT_EQ(actor->GetBuff<PlainBuff>(), nullptr);
    EXPECT_FALSE(actor->HasBuff({std::type_index(typeid(PlainBuff))}));

    DerivedBuff* derived = Buff<DerivedBuff>(actor, "ST03");
    EXPECT_EQ(actor->GetBuff<PlainBuff>(), derived) << "GetBuff accepts derived types";
    EXPECT_FALSE(actor->HasBuff({std::type_index(typeid(PlainBuff))}))
        << "HasBuff wants the exact type";
    // One match in the list is enough; the same holds for ids below, which are case-sensitive.
    EXPECT_TRUE(
        actor->HasBuff({std::type_index(typeid(PlainBuff)), std::type_index(typeid(DerivedBuff))}));
    EXPECT_TRUE(actor->HasBuff({"ST01", "ST03"}));
    EXPECT_FALSE(actor->HasBuff({"ST02", "st03"}));

    PlainBuff* plain = Buff<PlainBuff>(actor, "BF00");
    // The plain buff is an exact match but hangs second; the first child that fits wins.
    EXPECT_EQ(actor->GetBuff<PlainBuff>(), derived) << "the first child in order";
    EXPECT_EQ(actor->GetBuff<DerivedBuff>(), derived);
    EXPECT_TRUE(actor->HasBuff({std::type_index(typeid(PlainBuff))}));
    EXPECT_EQ(plain->Owner()->Parent(), actor->BuffNode());
}

TEST_F(ActorBehaviourTest, ApplyBuffKeepsTheBuffsLocalPlacement) {
    FixtureActor* actor = WithBuffNode(Actor({5.0f, 1.0f, 0.0f}));
    PlainBuff* buff = world.CreateObject("buff")->AddComponent<PlainBuff>();
    // Set before the buff is hung up. The local offset is kept, so in the world it lands at 5 +
    // 0.5 = 5.5; keeping the world position would have left a local x of -4.5.
    buff->Owner()->SetLocalPosition({0.5f, 0.0f, 0.0f});
    actor->ApplyBuff(buff);
    EXPECT_EQ(buff->Owner()->Parent(), actor->BuffNode());
    EXPECT_EQ(buff->Owner()->LocalPosition(), Vec3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(buff->Owner()->WorldPosition(), Vec3(5.5f, 1.0f, 0.0f));
}

TEST_F(ActorBehaviourTest, ActorsWithoutBuffNodeRefuseBuffsAndHaveNone) {
    FixtureActor* actor = Actor();
    PlainBuff* buff = world.CreateObject("buff")->AddComponent<PlainBuff>();
    // Has to exist before ApplyBuff, whose one logged error is the only sign of the refusal
    // besides the missing parent.
    testing_support::LogCapture capture;
    actor->ApplyBuff(buff);
    EXPECT_EQ(buff->Owner()->Parent(), nullptr);
    EXPECT_EQ(capture.Errors().size(), 1u);
    actor->ClearBuffs();  // nothing to do, nothing to fail
    EXPECT_EQ(actor->GetBuff<PlainBuff>(), nullptr);
    EXPECT_FALSE(actor->HasBuff({"ST03"}));
}

TEST_F(ActorBehaviourTest, ClearBuffsEndsActiveBuffsAndLeavesEndingOnes) {
    FixtureActor* actor = WithBuffNode(Actor());
    EventProbe probe(&log, "deapply");
    actor->AddEventHandler("StatusDeapply", probe.Bound());
    PlainBuff* first = Buff<PlainBuff>(actor, "ST01");
    PlainBuff* ending = Buff<PlainBuff>(actor, "ST02", false);
    PlainBuff* last = Buff<PlainBuff>(actor, "ST03");
    // Different starting values make it visible that ending a buff sets its remaining time to
    // zero, while the one already ending keeps its second.
    first->durationCounter = 3.0f;
    ending->durationCounter = 1.0f;

    actor->ClearBuffs();
    EXPECT_TRUE(first->Ended());
    EXPECT_TRUE(last->Ended());
    EXPECT_FLOAT_EQ(first->RemainingDuration(), 0.0f);
    EXPECT_FLOAT_EQ(ending->RemainingDuration(), 1.0f) << "an ending buff is left alone";
    // One StatusDeapply for each of the two running buffs; the ending one doesn't raise it again.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(actor->BuffNode()->ChildCount(), 3u)
        << "nodes stay until the buffs remove themselves";
}

}  // namespace
