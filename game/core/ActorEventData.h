#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/object/Ref.h"
#include "game/core/EventValue.h"

namespace game {

class ActorBehaviour;

// The base of every record sent through an actor's event list. Records are shared objects
// made fresh for each dispatch: the raiser and every handler see the same instance, so a
// handler's changes (cancelling, or a subclass's damage fields) reach later handlers and the
// raiser. Made only through the factories, so every record is owned by a shared pointer.
//
// Actors are held weakly and read null once destroyed. The accessors are templates only so
// that this header needs no complete actor type; call them as Source(), Target().
// Records come from a recycling allocator: a battle makes several per hit.
class ActorEventData : public std::enable_shared_from_this<ActorEventData> {
protected:
    // Lets the factories reach the constructors through std::allocate_shared.
    struct Key {
        explicit Key() = default;
    };

public:
    using ActorRef = engine::Ref<ActorBehaviour>;

    ActorEventData(Key, ActorRef source, std::string eventName, EventValue data);
    virtual ~ActorEventData();

    static std::shared_ptr<ActorEventData> Create(ActorRef source, std::string eventName);
    static std::shared_ptr<ActorEventData> Create(ActorRef source, std::string eventName,
                                                  EventValue data);

    // The actor the event is about or that caused it.
    template <class A = ActorBehaviour>
    requires std::is_same_v<A, ActorBehaviour> A* Source() const { return RefAs<A>(source_); }
    const ActorRef& SourceRef() const { return source_; }
    // Informative only: dispatch matches the name given to the dispatch call.
    const std::string& EventName() const { return eventName_; }
    const EventValue& Data() const { return data_; }
    bool Cancelled() const { return cancelled_; }
    bool Bubble() const { return bubble_; }
    // Stops the rest of the handler chain; the raiser reads Cancelled() afterwards. There is
    // no way back.
    void Cancel() { cancelled_ = true; }

protected:
    // Reads a weak actor reference; instantiated where the actor type is complete.
    template <class A>
    static A* RefAs(const engine::Ref<ActorBehaviour>& ref) {
        const engine::Ref<A>& typed = ref;
        return typed.Get();
    }

    template <class R, class... Args>
    static std::shared_ptr<R> Make(Args&&... args);

private:
    ActorRef source_;
    std::string eventName_;
    EventValue data_;
    bool cancelled_ = false;
    bool bubble_ = true;
};

}  // namespace game

#include "game/core/RecordAllocator.h"

namespace game {

template <class R, class... Args>
std::shared_ptr<R> ActorEventData::Make(Args&&... args) {
    return std::allocate_shared<R>(RecordAllocator<R>{}, Key{}, std::forward<Args>(args)...);
}

}  // namespace game
