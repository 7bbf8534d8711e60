#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/TrackNotice.h"
#include "engine/anim/TrackSubscription.h"

namespace engine {

// The handlers listening to the notices of one skeleton's tracks. A skeleton animator keeps
// one list for its whole life and hands it to every set of tracks it builds, so subscriptions
// outlive a change of model. Handlers are called in the order they subscribed.
//
// A handler may subscribe or unsubscribe anyone, itself included, while it runs: a removed
// handler is only marked until the delivery is over (it may be the one running), and a new one
// hears the notices that follow the one being delivered.
class TrackSubscribers : public std::enable_shared_from_this<TrackSubscribers> {
public:
    using Handler = std::function<void(const TrackNotice&)>;

    // Lists live in a shared_ptr: the handles they give out watch it.
    static std::shared_ptr<TrackSubscribers> Create();
    TrackSubscribers(const TrackSubscribers&) = delete;
    TrackSubscribers& operator=(const TrackSubscribers&) = delete;

    // The handler listens until the returned handle is destroyed or reset.
    [[nodiscard]] TrackSubscription Subscribe(Handler handler);
    bool Contains(uint64_t id) const;

    // --- Delivery, for the tracks
    // Send calls every handler with the notice; it is only valid between BeginDelivery and
    // EndDelivery, which sweeps out the handlers removed meanwhile.
    void BeginDelivery() { ++delivering_; }
    void Send(const TrackNotice& notice);
    void EndDelivery();

private:
    friend class TrackSubscription;

    struct Entry {
        uint64_t id;
        std::unique_ptr<Handler> handler;  // stays put while the list grows during a delivery
    };

    TrackSubscribers() = default;
    void Remove(uint64_t id);
    static bool IsRemoved(const Entry& entry);
    void Sweep();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int delivering_ = 0;
    // Some entry is marked removed: the sweep after a delivery only walks the list then.
    bool hasRemoved_ = false;
};

}  // namespace engine
