#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class TrackSubscribers;

// A handle on one handler listening to a skeleton's track notices. It ends the subscription
// when it is destroyed, reset or assigned over; it may be moved, never copied. The handle
// holds its list weakly, so the skeleton and the subscriber may go in either order: a handle
// whose skeleton is gone is simply inactive.
class TrackSubscription {
public:
    TrackSubscription() = default;
    ~TrackSubscription();
    TrackSubscription(TrackSubscription&& other) noexcept;
    TrackSubscription& operator=(TrackSubscription&& other) noexcept;
    TrackSubscription(const TrackSubscription&) = delete;
    TrackSubscription& operator=(const TrackSubscription&) = delete;

    // Ends the subscription; safe from inside the handler itself, which is not called again.
    void Reset();
    // True while the handler is subscribed and its list still exists.
    bool IsActive() const;

private:
    friend class TrackSubscribers;
    TrackSubscription(std::weak_ptr<TrackSubscribers> list, uint64_t id);

    std::weak_ptr<TrackSubscribers> list_;
    uint64_t id_ = 0;
};

}  // namespace engine
