/*
 * Checks two ways of broadcasting: a dispatcher in the scene that sends named events with a
 * payload, and an event object that passes one argument. Listeners append to a shared log, so the
 * order of the entries shows the order of the calls, and they can run an action in the middle of a
 * dispatch. Both senders call handlers in the order added and work through the list as it stood
 * when the call began, so additions and removals count from the next call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/scene/World.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/OneArgEvent.h"

using game::EventValue;
using game::GlobalEventBehaviour;
using game::GlobalEventData;
using Handler = GlobalEventBehaviour::Handler;

namespace {

// Records what each global handler saw: its tag, the record's address, name and payload size.
class GlobalListener {
public:
    GlobalListener(std::string tag, std::vector<std::string>* log)
        : tag_(std::move(tag)), log_(log) {}
    void OnEvent(GlobalEventData& record) {
        // An entry reads tag:name:size, so "a:Death:1" means that listener a got Death with one
        // payload value.
        log_->push_back(tag_ + ":" + record.EventName() + ":" +
                        std::to_string(record.Data().size()));
        // The addresses are kept for comparison only; a record need not live past its dispatch, so
        // nothing may be read through them later.
        seen.push_back(&record);
        // An event without payload is fine here, because reading past the end gives an empty
        // value.
        firstValue = record.At(0).AsInt();
        // Runs after the entry is logged, so whatever a nested dispatch logs comes behind the
        // entry of the outer one.
        if (action) {
            action(record);
        }
    }
    // Each call makes a new handler, yet removal works with it, because handlers bound to the same
    // object and method compare equal. The listener has to be alive whenever the handler is
    // called.
    Handler Bound() { return Handler::Bind(this, &GlobalListener::OnEvent); }

    std::function<void(GlobalEventData&)> action;
    std::vector<const GlobalEventData*> seen;
    int32_t firstValue = -1;

private:
    std::string tag_;
    std::vector<std::string>* log_;
};

class GlobalEventBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        dispatcher = world.CreateObject("Events")->AddComponent<GlobalEventBehaviour>();
        // The first step runs Construct, which stores the dispatcher as the singleton.
        world.Step();
    }
    std::vector<std::string> log;
    engine::World world;
    GlobalEventBehaviour* dispatcher = nullptr;
};

}  // namespace

TEST_F(GlobalEventBehaviourTest, HandlersRunInOrderAddedWithOneSharedRecord) {
    GlobalListener a("a", &log);
    GlobalListener b("b", &log);
    GlobalListener other("other", &log);
    // Adding b before a makes sure that the expected order is not simply the order of the names.
    dispatcher->AddEventHandler("Death", b.Bound());
    dispatcher->AddEventHandler("DealtDamage", other.Bound());
    dispatcher->AddEventHandler("Death", a.Bound());
    dispatcher->DispatchEvent("Death", {EventValue(int32_t{7})});
    EXPECT_EQ(log, (std::vector<std::string>{"b:Death:1", "a:Death:1"}));
    ASSERT_EQ(a.seen.size(), 1u);
    EXPECT_EQ(a.seen[0], b.seen[0]);
    EXPECT_EQ(a.firstValue, 7);
}

TEST_F(GlobalEventBehaviourTest, NestedDispatchLeavesTheOuterPayloadIntact) {
    GlobalListener outerFirst("outer1", &log);
    GlobalListener inner("inner", &log);
    GlobalListener outerSecond("outer2", &log);
    outerFirst.action = [&](GlobalEventData&) {
        // Dispatches from inside a handler. If both dispatches shared one payload store, outer2
        // would read 1 in place of 42.
        dispatcher->DispatchEvent("AttributeChange", {EventValue(int32_t{1}), EventValue(2.0f)});
    };
    dispatcher->AddEventHandler("DealtDamage", outerFirst.Bound());
    dispatcher->AddEventHandler("AttributeChange", inner.Bound());
    dispatcher->AddEventHandler("DealtDamage", outerSecond.Bound());
    dispatcher->DispatchEvent("DealtDamage", {EventValue(int32_t{42})});
    EXPECT_EQ(log, (std::vector<std::string>{"outer1:DealtDamage:1", "inner:AttributeChange:2",
                                             "outer2:DealtDamage:1"}));
    EXPECT_EQ(outerSecond.firstValue, 42);
}

TEST_F(GlobalEventBehaviourTest, RemoveTakesTheFirstMatchOnly) {
    GlobalListener a("a", &log);
    dispatcher->AddEventHandler("Death", a.Bound());
    dispatcher->AddEventHandler("Death", a.Bound());
    // Nothing is registered under this name, so the call must leave the two Death entries alone.
    dispatcher->RemoveEventHandler("Removed", a.Bound());
    dispatcher->RemoveEventHandler("Death", a.Bound());
    dispatcher->DispatchEvent("Death", {});
    // Of two equal entries one is left, which gives one call.
    EXPECT_EQ(log, std::vector<std::string>{"a:Death:0"});
    dispatcher->RemoveEventHandler("Death", a.Bound());
    // The removal before this one took the last entry; this one finds nothing and has no effect.
    dispatcher->RemoveEventHandler("Death", a.Bound());
    dispatcher->DispatchEvent("Death", {});
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(GlobalEventBehaviourTest, ChangesDuringADispatchApplyFromTheNextOne) {
    GlobalListener remover("remover", &log);
    GlobalListener removed("removed", &log);
    GlobalListener added("added", &log);
    remover.action = [&](GlobalEventData&) {
        dispatcher->RemoveEventHandler("Death", removed.Bound());
        dispatcher->AddEventHandler("Death", added.Bound());
        remover.action = nullptr;
    };
    dispatcher->AddEventHandler("Death", remover.Bound());
    dispatcher->AddEventHandler("Death", removed.Bound());
    dispatcher->DispatchEvent("Death", {});
    // The second handler still runs although the first has just removed it, and the newly added
    // one has to wait for the next dispatch.
    EXPECT_EQ(log, (std::vector<std::string>{"remover:Death:0", "removed:Death:0"}));
    log.clear();
    dispatcher->DispatchEvent("Death", {});
    EXPECT_EQ(log, (std::vector<std::string>{"remover:Death:0", "added:Death:0"}));
}

TEST_F(GlobalEventBehaviourTest, PayloadRecordOutlivesTheDispatch) {
    std::shared_ptr<game::ActorDamageEventData> kept;
    GlobalListener keeper("keeper", &log);
    keeper.action = [&](GlobalEventData& r) {
        // Takes a shared pointer out of the payload, which keeps the record alive after the
        // payload and the sender's own pointer are gone.
        kept = r.At(0).AsRecord<game::ActorDamageEventData>();
    };
    dispatcher->AddEventHandler("DealtDamage", keeper.Bound());
    {
        auto record = game::ActorDamageEventData::CreateAttack(nullptr, nullptr, 12.0f);
        dispatcher->DispatchEvent("DealtDamage", {EventValue(record)});
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Damage(), 12.0f);
}

TEST_F(GlobalEventBehaviourTest, ConstructStoresTheSingletonAndAMissingOneIsLogged) {
    EXPECT_EQ(GlobalEventBehaviour::Instance(), dispatcher);
    // The capture starts before the destruction, so the log must show no error from that, only the
    // one for asking for a missing instance.
    core_test::LogCapture engineLog;
    world.Destroy(dispatcher->Owner());
    world.Step();
    EXPECT_EQ(GlobalEventBehaviour::Instance(), nullptr);
    EXPECT_EQ(engineLog.Errors(),
              std::vector<std::string>{"An instance of game::GlobalEventBehaviour is needed in "
                                       "the scene, but there is none."});
}

TEST(GlobalEventData, CreateKeepsNameAndPayload) {
    const GlobalEventData record =
        GlobalEventData::Create("ConstructOnPath", {EventValue(), EventValue("/DynamicObjects")});
    EXPECT_EQ(record.EventName(), "ConstructOnPath");
    EXPECT_EQ(record.At(1).AsString(), "/DynamicObjects");
    // Index 5 lies past the two values and reads as empty instead of failing.
    EXPECT_TRUE(record.At(5).IsEmpty());
}

// --- OneArgEvent

namespace {

class TextListener {
public:
    TextListener(int id, std::vector<int>* log) : id_(id), log_(log) {}
    void OnValue(int value) {
        // Packs listener and value into one number: id 1 with value 5 logs 105.
        log_->push_back(id_ * 100 + value);
        if (action) {
            action();
        }
    }
    game::OneArgEvent<int>::Handler Bound() {
        return game::OneArgEvent<int>::Handler::Bind(this, &TextListener::OnValue);
    }
    std::function<void()> action;

private:
    int id_;
    std::vector<int>* log_;
};

}  // namespace

TEST(OneArgEvent, CallsInOrderAddedAndDefersChanges) {
    std::vector<int> log;
    game::OneArgEvent<int> event;
    TextListener a(1, &log);
    TextListener b(2, &log);
    TextListener c(3, &log);
    a.action = [&] {
        event.RemoveListener(b.Bound());
        event.AddListener(c.Bound());
        a.action = nullptr;
    };
    event.AddListener(a.Bound());
    event.AddListener(b.Bound());
    event.Invoke(5);
    // Listener 2 still receives 5 although listener 1 has just removed it; listener 3 first hears
    // the 6.
    EXPECT_EQ(log, (std::vector<int>{105, 205}));
    log.clear();
    event.Invoke(6);
    EXPECT_EQ(log, (std::vector<int>{106, 306}));
    // Listener 2 is already gone, so this changes nothing and listeners 1 and 3 remain.
    event.RemoveListener(b.Bound());
    EXPECT_EQ(event.ListenerCount(), 2u);
}
