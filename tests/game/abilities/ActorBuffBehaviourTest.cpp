/*
 * Tests the life of a buff on an actor: applying, refreshing, counting down, ending, and the short
 * window before its object is removed. ProbeBuff goes through the same kind of factory as a
 * concrete buff, and StatusProbe listens on the target and records the status events, or cancels
 * them. Most tests apply a buff, step the world in frames of half a second, and check whether the
 * buff has ended, which events were raised and when the object is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../actor/ActorFixtures.h"
#include "engine/storage/AppDataDir.h"
#include "game/abilities/ActorBuffBehaviour.h"
#include "game/core/Logger.h"
#include "support/TempDir.h"

namespace {

using namespace actor_test;
using game::ActorBuffBehaviour;
using game::ActorEventData;

// A buff of the test's own, with the factory every concrete buff follows.
class ProbeBuff : public ActorBuffBehaviour {
public:
    static ProbeBuff* ApplyOn(game::ActorBehaviour* target, float duration) {
        bool reapply = false;
        // Yields the active buff of this kind with reapply set, or a new one. The result is null
        // when a StatusApply handler cancelled the event, and then nothing may be applied.
        ProbeBuff* buff = Acquire<ProbeBuff>(target, "ProbeBuff", reapply);
        if (buff == nullptr) {
            return nullptr;
        }
        // A refresh never shortens a buff: with 0.5 left, a new duration of 3 gives 3, and a
        // further one of 0.5 leaves it at 3.
        buff->duration = reapply ? std::max(duration, buff->RemainingDuration()) : duration;
        buff->Apply(reapply);
        return buff;
    }
    void Apply(bool reapply) override {
        id = "TE01";
        ActorBuffBehaviour::Apply(reapply);
    }
    void OnExpired(ActorBuffBehaviour& buff) { expiries.push_back(&buff); }
    // The buff is its own listener, so the list of expiries lives and dies with it. A test has to
    // add this handler itself.
    ExpireEvent::Handler ExpiryProbe() {
        return ExpireEvent::Handler::Bind(this, &ProbeBuff::OnExpired);
    }

    std::vector<ActorBuffBehaviour*> expiries;
};

// Records the status events an actor raises.
class StatusProbe {
public:
    void OnStatus(ActorEventData& evt) {
        // An entry reads like "StatusApply:ProbeBuff": the event, then the name of the object that
        // carries the buff.
        seen.push_back(evt.EventName() + ":" +
                       evt.Data().AsComponent<ActorBuffBehaviour>()->Owner()->Name());
        if (cancel) {
            // Cancelling StatusApply is how a target refuses a buff.
            evt.Cancel();
        }
    }
    game::ActorBehaviour::Handler Bound() {
        return game::ActorBehaviour::Handler::Bind(this, &StatusProbe::OnStatus);
    }
    std::vector<std::string> seen;
    bool cancel = false;
};

class ActorBuffBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Time().SetFixedStep(0.5f);
        target = MakeActor(world, {.name = "hero"});
        target->UseBuffNode(world.CreateObject("Buffs", target->Owner()));
        // These two handlers stay on the target for the whole test, so they are part of any count
        // of its handlers.
        target->AddEventHandler("StatusApply", status.Bound());
        target->AddEventHandler("StatusDeapply", status.Bound());
        world.Step();
    }
    // Steps until the buff is destroyed; the number of frames that took, or -1.
    int FramesUntilGone(engine::Ref<ProbeBuff> buff, int limit = 10) {
        for (int frame = 1; frame <= limit; ++frame) {
            world.Step();
            // The reference turns false once the buff is destroyed, where a plain pointer would
            // dangle.
            if (!buff) {
                return frame;
            }
        }
        return -1;
    }

    // Declared ahead of the world and so destroyed after it: the handlers bound to the probe stay
    // valid while the world is taken down.
    StatusProbe status;
    engine::World world;
    FixtureActor* target = nullptr;
};

TEST_F(ActorBuffBehaviourTest, CountsDownThenIsRemovedTwoFramesLater) {
    ProbeBuff* buff = ProbeBuff::ApplyOn(target, 2.0f);
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(status.seen, (std::vector<std::string>{"StatusApply:ProbeBuff"}));
    EXPECT_EQ(buff->Owner()->Parent(), target->BuffNode());
    EXPECT_FALSE(buff->Ended());
    EXPECT_TRUE(target->HasBuff({"TE01"}));

    engine::Ref<ProbeBuff> ref(buff);
    std::vector<float> remaining;
    for (int tick = 1; tick <= 4; ++tick) {
        // Half a second a frame takes 2.0 down to 0 in exactly four steps, and the buff ends
        // within the fourth.
        world.Step();
        remaining.push_back(buff->RemainingDuration());
    }
    EXPECT_EQ(remaining, (std::vector<float>{1.5f, 1.0f, 0.5f, 0.0f}));
    EXPECT_TRUE(buff->Ended());
    EXPECT_EQ(status.seen.back(), "StatusDeapply:ProbeBuff");
    // No expiry handler was added in this test, so the list stays empty although the buff has
    // ended.
    EXPECT_EQ(buff->expiries.size(), 0u);

    world.Step();
    EXPECT_TRUE(ref) << "still findable in the removal window";
    EXPECT_EQ(target->GetBuff<ProbeBuff>(), buff);
    EXPECT_EQ(FramesUntilGone(ref), 1) << "destroyed in the late step of the second frame after";
    EXPECT_EQ(target->GetBuff<ProbeBuff>(), nullptr);
}

TEST_F(ActorBuffBehaviourTest, WithoutDurationItLastsUntilEnded) {
    ProbeBuff* buff = ProbeBuff::ApplyOn(target, 0.0f);
    for (int i = 0; i < 20; ++i) {
        world.Step();
    }
    // A duration of 0 means no countdown, so a remaining time of 0 does not by itself say that a
    // buff has ended.
    EXPECT_FALSE(buff->Ended());
    EXPECT_FLOAT_EQ(buff->RemainingDuration(), 0.0f);
}

// Every way a buff can end runs the expiry subscribers once and raises "StatusDeapply" once.
TEST_F(ActorBuffBehaviourTest, EveryKindOfEndingNotifiesOnce) {
    const struct {
        const char* label;
        float duration;
        std::function<void(game::ActorBehaviour*, ProbeBuff*)> end;
        // Steps needed for the ending to happen: one for a countdown of 0.5, none where the call
        // ends the buff at once.
        int frames;
    } endings[] = {
        {"countdown", 0.5f, [](auto*, auto*) {}, 1},
        {"expire", 0.0f, [](auto*, ProbeBuff* b) { b->Expire(); }, 0},
        {"cleanse", 0.0f, [](auto* t, auto*) { ActorBuffBehaviour::Cleanse<ProbeBuff>(t); }, 0},
        {"clear", 0.0f, [](auto* t, auto*) { t->ClearBuffs(); }, 0},
        {"death", 0.0f, [](auto* t, auto*) { t->DispatchDeath(); }, 0},
    };
    for (const auto& ending : endings) {
        status.seen.clear();
        ProbeBuff* buff = ProbeBuff::ApplyOn(target, ending.duration);
        buff->OnExpireHandler.AddListener(buff->ExpiryProbe());
        ending.end(target, buff);
        for (int i = 0; i < ending.frames; ++i) {
            world.Step();
        }
        EXPECT_TRUE(buff->Ended()) << ending.label;
        EXPECT_EQ(buff->expiries, (std::vector<ActorBuffBehaviour*>{buff})) << ending.label;
        // One StatusApply from the factory and one StatusDeapply from the ending.
        EXPECT_EQ(status.seen.size(), 2u) << ending.label;

        buff->Expire();
        target->DispatchDeath();
        EXPECT_EQ(buff->expiries.size(), 1u) << ending.label << ": an ended buff stays ended";
        // A buff ended between frames is gone after three steps and one ended by its countdown
        // after two more, so four cover both.
        for (int i = 0; i < 4; ++i) {
            world.Step();  // let it go before the next case
        }
    }
}

TEST_F(ActorBuffBehaviourTest, DeathEndsEveryBuffInHandlerOrder) {
    class OtherBuff : public ActorBuffBehaviour {};
    ProbeBuff* first = ProbeBuff::ApplyOn(target, 5.0f);
    auto* second = world.CreateObject("OtherBuff")->AddComponent<OtherBuff>();
    // Made without a factory, so the target has to be set by hand before Apply.
    second->target = target;
    second->Apply(false);
    status.seen.clear();

    target->DispatchDeath();
    EXPECT_TRUE(first->Ended());
    EXPECT_TRUE(second->Ended());
    EXPECT_EQ(status.seen,
              (std::vector<std::string>{"StatusDeapply:ProbeBuff", "StatusDeapply:OtherBuff"}));
}

TEST_F(ActorBuffBehaviourTest, BuffsThatOutliveDeathIgnoreIt) {
    ProbeBuff* buff = ProbeBuff::ApplyOn(target, 0.0f);
    // The factory has already applied the buff with the flag at its default, so it is ended and
    // applied afresh with the flag off.
    buff->Expire();
    buff->clearOnDeath = false;
    buff->Apply(false);
    target->DispatchDeath();
    EXPECT_FALSE(buff->Ended());
}

TEST_F(ActorBuffBehaviourTest, CancelledApplyLeavesNoTrace) {
    status.cancel = true;
    EXPECT_EQ(ProbeBuff::ApplyOn(target, 1.0f), nullptr);
    world.Step();
    EXPECT_EQ(target->BuffNode()->ChildCount(), 0u);
    EXPECT_EQ(world.FindByName("ProbeBuff"), nullptr) << "the new object was destroyed";
}

TEST_F(ActorBuffBehaviourTest, RefreshReusesTheBuffWithoutAnnouncingIt) {
    ProbeBuff* buff = ProbeBuff::ApplyOn(target, 1.0f);
    world.Step();
    EXPECT_EQ(ProbeBuff::ApplyOn(target, 3.0f), buff);
    EXPECT_EQ(ProbeBuff::ApplyOn(target, 0.5f), buff);
    EXPECT_FLOAT_EQ(buff->RemainingDuration(), 3.0f);
    EXPECT_EQ(status.seen, (std::vector<std::string>{"StatusApply:ProbeBuff"}));
    EXPECT_EQ(target->BuffNode()->ChildCount(), 1u);

    target->DispatchDeath();
    EXPECT_TRUE(buff->Ended()) << "a refresh keeps the one death hook";
    // One apply and one deapply: the refreshes raised no event, and a doubled death hook would
    // have no second effect to show here.
    EXPECT_EQ(status.seen.size(), 2u);
}

TEST_F(ActorBuffBehaviourTest, BuffRevivedInItsRemovalWindowStillEndsOnDeath) {
    engine::Ref<ProbeBuff> ref(ProbeBuff::ApplyOn(target, 0.5f));
    world.Step();
    ASSERT_TRUE(ref->Ended());
    ref->duration = 2.0f;
    // Calls Apply on the ended buff directly, because the factory would make a new one.
    ref->Apply(true);
    EXPECT_FALSE(ref->Ended());
    // Three steps use 1.5 of the 2 seconds, so the buff is still running and its countdown cannot
    // be what removes it.
    EXPECT_EQ(FramesUntilGone(ref, 3), -1) << "a revived buff is no longer removed";

    target->DispatchDeath();
    EXPECT_TRUE(ref->Ended());
    EXPECT_EQ(FramesUntilGone(ref), 3);
}

// A factory looks past a buff of its kind that has ended: what it applies then is a new buff,
// announced and applied in full, while the ended one goes its way.
TEST_F(ActorBuffBehaviourTest, FactoryInTheRemovalWindowMakesAFreshBuff) {
    engine::Ref<ProbeBuff> ended(ProbeBuff::ApplyOn(target, 0.5f));
    world.Step();
    ASSERT_TRUE(ended->Ended());
    status.seen.clear();
    ProbeBuff* fresh = ProbeBuff::ApplyOn(target, 2.0f);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, ended.Get());
    EXPECT_EQ(status.seen, (std::vector<std::string>{"StatusApply:ProbeBuff"}));
    EXPECT_EQ(ProbeBuff::ApplyOn(target, 1.0f), fresh) << "refreshes go to the active one";
    EXPECT_EQ(FramesUntilGone(ended), 2);
    // Two steps have passed since the refresh, which leaves 1 of its 2 seconds.
    EXPECT_FALSE(fresh->Ended());
    EXPECT_EQ(target->GetBuff<ProbeBuff>(), fresh);
}

TEST_F(ActorBuffBehaviourTest, DestroyedBuffLeavesNoHandlerOnItsTarget) {
    ProbeBuff* buff = ProbeBuff::ApplyOn(target, 0.0f);
    world.Destroy(buff->Owner());
    world.Step();
    target->DispatchDeath();  // would call into the destroyed buff
    // These are the handlers for StatusApply and StatusDeapply from SetUp.
    EXPECT_EQ(target->Events().Items().size(), 2u) << "only the status probes remain";
}

TEST_F(ActorBuffBehaviourTest, DeApplyingTwiceIsRefusedWithALogLine) {
    game::Logger& logger = game::Logger::Instance();
    testing_support::TempDir dataDir;
    // The logger is shared by the whole process and may be ready already. If not, it is
    // initialized with the data directory pointed at a temporary one, and the override is lifted
    // right after.
    if (!logger.IsReady()) {
        engine::AppDataDir::SetOverride(dataDir.Path());
        logger.Initialize();
        engine::AppDataDir::SetOverride({});
    }
    ProbeBuff* buff = ProbeBuff::ApplyOn(target, 0.0f);
    buff->OnExpireHandler.AddListener(buff->ExpiryProbe());
    buff->DeApply();
    status.seen.clear();
    // The search below starts at this length, so an equal line logged earlier cannot satisfy it.
    const size_t logged = logger.Content().size();
    buff->DeApply();
    EXPECT_NE(logger.Content().find("Buff TE01 deapplied again.", logged), std::string::npos);
    EXPECT_TRUE(status.seen.empty());
    EXPECT_EQ(buff->expiries.size(), 1u);
}

}  // namespace
