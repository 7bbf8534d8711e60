/*
 * Tests a list that calls the handlers of a named event in priority order and lets a handler
 * cancel the rest. Listeners append their tags to a shared log, and Fire clears that log,
 * dispatches one event and returns the tags, so an expected call order is a plain list of strings.
 * Several tests change the list from inside a running handler, which must not affect the dispatch
 * in progress. The closing tests cover handler equality, which removal relies on to find its
 * entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/ActorEventData.h"
#include "game/core/EventHandler.h"
#include "game/core/PriotirizedEventList.h"

using game::ActorEventData;
using List = game::PriotirizedEventList<ActorEventData>;
using Handler = List::Handler;

namespace {

// A listener that writes its tag into a shared log and may run an extra action.
class Listener {
public:
    Listener(std::string tag, std::vector<std::string>* log) : tag_(std::move(tag)), log_(log) {}
    void OnEvent(ActorEventData& record) {
        // The tag is logged before the action runs, so a listener that cancels or removes itself
        // still shows up in the log.
        log_->push_back(tag_);
        if (action) {
            action(record);
        }
    }
    void OnOther(ActorEventData&) { log_->push_back(tag_ + ":other"); }
    // Makes a new Handler on each call. Removal with a second Bound() works because handlers with
    // the same object and operation compare equal.
    Handler Bound() { return Handler::Bind(this, &Listener::OnEvent); }

    std::function<void(ActorEventData&)> action;

private:
    std::string tag_;
    std::vector<std::string>* log_;
};

class PriotirizedEventListTest : public ::testing::Test {
protected:
    std::vector<std::string> Fire(const std::string& name = "TakeDamage") {
        // Clearing first means the result covers this dispatch alone, including any dispatch
        // nested inside it.
        log.clear();
        auto record = ActorEventData::Create(nullptr, name);
        list.Invoke(name, *record);
        return log;
    }
    Listener& Make(const std::string& tag) {
        // Each listener has its own heap allocation, so handlers and returned references stay
        // valid when the vector grows.
        listeners.push_back(std::make_unique<Listener>(tag, &log));
        return *listeners.back();
    }

    // Members are destroyed in reverse order: the list goes before the listeners its handlers
    // point to, and those go before the log they write to.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Listener>> listeners;
    List list;
};

struct OrderCase {
    std::vector<int> priorities;  // handler i is tagged "h<i>", added in this order
    std::vector<std::string> expected;
};

}  // namespace

TEST_F(PriotirizedEventListTest, RunsByDescendingPriorityThenOrderAdded) {
    // In the last row h1 and h3 tie at 7 and keep the order in which they were added, then come h2
    // at 0 and h0 at -5.
    const OrderCase cases[] = {
        {{0, 100}, {"h1", "h0"}},
        {{0, 0, 0}, {"h0", "h1", "h2"}},
        {{100, 0, 100, 0}, {"h0", "h2", "h1", "h3"}},
        {{-5, 7, 0, 7}, {"h1", "h3", "h2", "h0"}},
    };
    for (const auto& c : cases) {
        // The old list is replaced before its listeners are destroyed, so no handler is left
        // pointing at a dead one.
        list = List();
        listeners.clear();
        for (size_t i = 0; i < c.priorities.size(); ++i) {
            list.AddListener("TakeDamage", Make("h" + std::to_string(i)).Bound(), c.priorities[i]);
        }
        EXPECT_EQ(Fire(), c.expected);
    }
}

TEST_F(PriotirizedEventListTest, CompareItemPrioritySortsDescending) {
    using Item = List::Item;
    const Item high("a", Handler(), 100);
    const Item low("a", Handler(), 0);
    // A negative result places the first argument earlier, so the higher priority has to compare
    // as less.
    EXPECT_LT(List::CompareItemPriority(high, low), 0);
    EXPECT_GT(List::CompareItemPriority(low, high), 0);
    EXPECT_EQ(List::CompareItemPriority(low, low), 0);
}

TEST_F(PriotirizedEventListTest, OtherNamesAreSkippedWithoutStoppingTheWalk) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    // Both entries for a sort ahead of b, so the walk has to pass them to reach it. The lower-case
    // entry shows that names are matched by exact case.
    list.AddListener("DamageBeforeReduction", a.Bound(), 100);
    list.AddListener("takedamage", a.Bound(), 50);
    list.AddListener("TakeDamage", b.Bound(), 0);
    EXPECT_EQ(Fire(), std::vector<std::string>{"b"});
    EXPECT_TRUE(Fire("PassiveBroken").empty()) << "a name without listeners does nothing";
}

TEST_F(PriotirizedEventListTest, CancellingStopsTheChainAndTheRaiserSeesIt) {
    Listener& interceptor = Make("interceptor");
    Listener& owner = Make("owner");
    interceptor.action = [](ActorEventData& r) { r.Cancel(); };
    list.AddListener("TakeDamage", owner.Bound(), 0);
    list.AddListener("TakeDamage", interceptor.Bound(), 100);

    auto record = ActorEventData::Create(nullptr, "TakeDamage");
    list.Invoke("TakeDamage", *record);
    EXPECT_EQ(log, std::vector<std::string>{"interceptor"});
    // The flag stays set on the record after Invoke returns, which is how the code that raised the
    // event learns of the cancellation.
    EXPECT_TRUE(record->Cancelled());

    log.clear();
    list.Invoke("TakeDamage", *record);
    EXPECT_EQ(log, std::vector<std::string>{"interceptor"})
        << "a record cancelled before the dispatch still stops after the first handler";
}

TEST_F(PriotirizedEventListTest, DuplicatesRunTwiceAndRemoveTakesTheFrontOne) {
    Listener& twice = Make("twice");
    Listener& middle = Make("middle");
    list.AddListener("TakeDamage", twice.Bound(), 0);
    list.AddListener("TakeDamage", middle.Bound(), 50);
    list.AddListener("TakeDamage", twice.Bound(), 100);
    EXPECT_EQ(Fire(), (std::vector<std::string>{"twice", "middle", "twice"}));

    // The front entry is the one with the highest priority: the copy at 100 goes, leaving middle
    // at 50 and the copy at 0.
    list.RemoveListener("TakeDamage", twice.Bound());
    EXPECT_EQ(Fire(), (std::vector<std::string>{"middle", "twice"}));
    list.RemoveListener("TakeDamage", twice.Bound());
    // Nothing is left to match, so this call has no effect.
    list.RemoveListener("TakeDamage", twice.Bound());
    EXPECT_EQ(Fire(), std::vector<std::string>{"middle"});
}

TEST_F(PriotirizedEventListTest, RemoveMatchesNameObjectAndOperation) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    list.AddListener("TakeDamage", a.Bound(), 0);
    // Each of these three calls differs from the registered entry in one respect only: the name,
    // the object, then the operation.
    list.RemoveListener("DealtDamage", a.Bound());
    list.RemoveListener("TakeDamage", b.Bound());
    list.RemoveListener("TakeDamage", Handler::Bind(&a, &Listener::OnOther));
    EXPECT_EQ(Fire(), std::vector<std::string>{"a"});
}

TEST_F(PriotirizedEventListTest, ChangesDuringADispatchApplyFromTheNextOne) {
    Listener& selfRemover = Make("selfRemover");
    Listener& adder = Make("adder");
    Listener& late = Make("late");
    Listener& added = Make("added");
    selfRemover.action = [&](ActorEventData&) {
        list.RemoveListener("TakeDamage", selfRemover.Bound());
    };
    adder.action = [&](ActorEventData&) {
        list.AddListener("TakeDamage", added.Bound(), 1000);
        // Keeps the next dispatch from adding the listener again. It has to stay the last
        // statement, since it destroys the very lambda that is running, captures included.
        adder.action = nullptr;
    };
    list.AddListener("TakeDamage", selfRemover.Bound(), 100);
    list.AddListener("TakeDamage", adder.Bound(), 50);
    list.AddListener("TakeDamage", late.Bound(), 0);

    // At priority 1000 the new entry would run first, but the running dispatch keeps to the
    // entries it started with. The second Fire sees both changes.
    EXPECT_EQ(Fire(), (std::vector<std::string>{"selfRemover", "adder", "late"}));
    EXPECT_EQ(Fire(), (std::vector<std::string>{"added", "adder", "late"}));
}

TEST_F(PriotirizedEventListTest, HandlerRemovedByAnEarlierOneStillRunsInThatDispatch) {
    Listener& first = Make("first");
    Listener& second = Make("second");
    // Since a removed handler may still be called until the dispatch ends, its listener has to
    // stay alive that long.
    first.action = [&](ActorEventData&) { list.RemoveListener("TakeDamage", second.Bound()); };
    list.AddListener("TakeDamage", first.Bound(), 1);
    list.AddListener("TakeDamage", second.Bound(), 0);
    EXPECT_EQ(Fire(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Fire(), std::vector<std::string>{"first"});
}

TEST_F(PriotirizedEventListTest, NestedDispatchCompletesBeforeTheOuterContinues) {
    Listener& intake = Make("intake");
    Listener& reducer = Make("reducer");
    Listener& after = Make("after");
    intake.action = [&](ActorEventData&) {
        auto inner = ActorEventData::Create(nullptr, "DamageBeforeReduction");
        // Removing after just before the nested Invoke checks that neither step disturbs the outer
        // walk, which still calls it.
        list.RemoveListener("TakeDamage", after.Bound());
        list.Invoke("DamageBeforeReduction", *inner);
    };
    list.AddListener("TakeDamage", intake.Bound(), 10);
    list.AddListener("TakeDamage", after.Bound(), 0);
    list.AddListener("DamageBeforeReduction", reducer.Bound(), 100);
    EXPECT_EQ(Fire(), (std::vector<std::string>{"intake", "reducer", "after"}));
}

// --- Handler identity

namespace {

// Handle and Virtual share a signature, so only the operation itself can tell their handlers
// apart.
class Base {
public:
    virtual ~Base() = default;
    void Handle(ActorEventData&) {}
    virtual void Virtual(ActorEventData&) {}
    int id = 0;
};

class Other {
public:
    virtual ~Other() = default;
    int pad = 0;
};

// With Other as the first base, the Base part normally does not sit at the start of the object, so
// a Derived pointer and a Base pointer to the same object hold different addresses. The identity
// test needs that difference.
class Derived : public Other, public Base {
public:
    void Virtual(ActorEventData&) override { ++calls; }
    int calls = 0;
};

}  // namespace

TEST(EventHandlerIdentity, SameOperationOnSameObjectIsEqual) {
    Derived d;
    Derived e;
    Base* asBase = &d;
    EXPECT_EQ(Handler::Bind(&d, &Base::Handle), Handler::Bind(asBase, &Base::Handle))
        << "the object pointer is normalised to the operation's class";
    EXPECT_NE(Handler::Bind(&d, &Base::Handle), Handler::Bind(&e, &Base::Handle));
    EXPECT_NE(Handler::Bind(&d, &Base::Handle), Handler::Bind(&d, &Base::Virtual));
    // Binding to a null object gives an empty handler, which tests as false.
    EXPECT_FALSE(Handler::Bind(static_cast<Derived*>(nullptr), &Base::Handle));
}

TEST(EventHandlerIdentity, VirtualOperationDispatchesToTheOverride) {
    Derived d;
    auto record = ActorEventData::Create(nullptr, "x");
    // Both the pointer and the operation name Base, yet the call must reach the override, which
    // alone counts calls.
    Handler::Bind(static_cast<Base*>(&d), &Base::Virtual)(*record);
    EXPECT_EQ(d.calls, 1);
}
