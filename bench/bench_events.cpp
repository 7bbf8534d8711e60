/*
 * Times how an event reaches its handlers, through a prioritised list and through a dispatcher
 * component in a world. Each benchmark binds the methods of a local Counter and fires one event
 * name in the timed loop, while handlers of other names sit registered beside it. Two of them
 * divide the calls counted by the iterations to show how many handlers a dispatch reached.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/PriotirizedEventList.h"

namespace {

// A handler that does just enough to stay observable.
class Counter {
public:
    void OnActorEvent(game::ActorEventData& record) {
        benchmark::DoNotOptimize(&record);
        ++calls;
    }
    void OnGlobalEvent(game::GlobalEventData& record) {
        // Reads the first argument as a record, so an event dispatched to this handler has to
        // carry one there.
        benchmark::DoNotOptimize(record.At(0).AsRecord().get());
        ++calls;
    }
    long calls = 0;
};

// 30 entries over three names, 10 each, interleaved by priority as actors and their
// abilities register them.
void FillActorList(game::PriotirizedEventList<game::ActorEventData>& list, Counter& counter) {
    const char* names[] = {"TakeDamage", "DamageBeforeReduction", "AttackLaunch"};
    using Handler = game::PriotirizedEventList<game::ActorEventData>::Handler;
    // Even rounds register at 0 and odd ones at 100, so each name gets five entries at either
    // priority, added out of order.
    for (int i = 0; i < 10; ++i) {
        for (const char* name : names) {
            list.AddListener(name, Handler::Bind(&counter, &Counter::OnActorEvent),
                             i % 2 == 0 ? 0 : 100);
        }
    }
}

void BM_ActorListInvoke(benchmark::State& state) {
    game::PriotirizedEventList<game::ActorEventData> list;
    Counter counter;
    FillActorList(list, counter);
    auto record = game::ActorDamageEventData::CreateAttack(nullptr, nullptr, 10.0f);
    for (auto _ : state) {
        list.Invoke("DamageBeforeReduction", *record);
    }
    // Comes to 10 when each handler of the fired name runs once and the 20 under the other two
    // names stay silent.
    state.counters["handlers/dispatch"] =
        static_cast<double>(counter.calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ActorListInvoke);

// The same with a fresh record per dispatch, as every damage intake makes one.
void BM_ActorListInvokeFreshRecord(benchmark::State& state) {
    game::PriotirizedEventList<game::ActorEventData> list;
    Counter counter;
    FillActorList(list, counter);
    for (auto _ : state) {
        // Making and releasing the record is timed here, so the difference from BM_ActorListInvoke
        // is the price of the record.
        auto record = game::ActorDamageEventData::CreateAttack(nullptr, nullptr, 10.0f);
        list.Invoke("DamageBeforeReduction", *record);
    }
}
BENCHMARK(BM_ActorListInvokeFreshRecord);

void BM_GlobalDispatch(benchmark::State& state) {
    engine::World world;
    auto* dispatcher = world.CreateObject("Events")->AddComponent<game::GlobalEventBehaviour>();
    world.Step();
    Counter counter;
    using Handler = game::GlobalEventBehaviour::Handler;
    for (int i = 0; i < 5; ++i) {
        dispatcher->AddEventHandler("DealtDamage",
                                    Handler::Bind(&counter, &Counter::OnGlobalEvent));
        dispatcher->AddEventHandler("AttributeChange",
                                    Handler::Bind(&counter, &Counter::OnGlobalEvent));
    }
    auto record = game::ActorDamageEventData::CreateAttack(nullptr, nullptr, 10.0f);
    for (auto _ : state) {
        // The argument list and its EventValue are built on every pass and count towards the time;
        // the record itself is reused.
        dispatcher->DispatchEvent("DealtDamage", {game::EventValue(record)});
    }
    state.counters["handlers/dispatch"] =
        static_cast<double>(counter.calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GlobalDispatch);

}  // namespace

BENCHMARK_MAIN();
