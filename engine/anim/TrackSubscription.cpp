/*
 * Ties the end of a subscription to the life of its handle. The destructor and move assignment
 * both go through Reset, which asks the list to remove the id if the list still exists. A
 * moved-from handle keeps no list and id 0, so destroying it removes nothing.
 */
#include "engine/anim/TrackSubscription.h"

#include <utility>

#include "engine/anim/TrackSubscribers.h"

namespace engine {

TrackSubscription::TrackSubscription(std::weak_ptr<TrackSubscribers> list, uint64_t id)
    : list_(std::move(list)), id_(id) {}

TrackSubscription::~TrackSubscription() {
    Reset();
}

TrackSubscription::TrackSubscription(TrackSubscription&& other) noexcept
    : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}

TrackSubscription& TrackSubscription::operator=(TrackSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        list_ = std::move(other.list_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void TrackSubscription::Reset() {
    // The locked pointer keeps the list alive until Remove returns.
    if (const std::shared_ptr<TrackSubscribers> list = list_.lock(); list != nullptr) {
        list->Remove(id_);
    }
    list_.reset();
    id_ = 0;
}

bool TrackSubscription::IsActive() const {
    const std::shared_ptr<TrackSubscribers> list = list_.lock();
    return list != nullptr && list->Contains(id_);
}

}  // namespace engine
