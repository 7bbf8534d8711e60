#include "engine/anim/TrackSubscribers.h"

#include <algorithm>

namespace engine {

std::shared_ptr<TrackSubscribers> TrackSubscribers::Create() {
    return std::shared_ptr<TrackSubscribers>(new TrackSubscribers());
}

TrackSubscription TrackSubscribers::Subscribe(Handler handler) {
    const uint64_t id = nextId_++;
    entries_.push_back({id, std::make_unique<Handler>(std::move(handler))});
    return TrackSubscription(weak_from_this(), id);
}

bool TrackSubscribers::Contains(uint64_t id) const {
    return id != 0 && std::any_of(entries_.begin(), entries_.end(),
                                  [id](const Entry& e) { return e.id == id; });
}

// The count is taken first, so handlers subscribed by this very notice wait for the next one.
void TrackSubscribers::Send(const TrackNotice& notice) {
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].id != 0) {
            Handler& handler = *entries_[i].handler;
            handler(notice);
        }
    }
}

void TrackSubscribers::EndDelivery() {
    if (--delivering_ == 0) {
        Sweep();
    }
}

bool TrackSubscribers::IsRemoved(const Entry& entry) {
    return entry.id == 0;
}

void TrackSubscribers::Remove(uint64_t id) {
    if (id == 0) {
        return;
    }
    for (Entry& entry : entries_) {
        if (entry.id == id) {
            entry.id = 0;
            hasRemoved_ = true;
        }
    }
    if (delivering_ == 0) {
        Sweep();
    }
}

// A handler may hold handles of this very list (in what it captured), so handlers are only
// destroyed once the list is in order again; what their handles end meanwhile is marked and
// swept in the next round. The removed entries are gathered at the end of the list and
// destroyed there, so a sweep needs no storage of its own.
void TrackSubscribers::Sweep() {
    while (hasRemoved_) {
        hasRemoved_ = false;
        ++delivering_;
        size_t kept = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (!IsRemoved(entries_[i])) {
                if (i != kept) {
                    std::swap(entries_[kept], entries_[i]);
                }
                ++kept;
            }
        }
        // A handler that subscribes while it is destroyed lands after `removedEnd`.
        const size_t removedEnd = entries_.size();
        for (size_t i = kept; i < removedEnd; ++i) {
            std::unique_ptr<Handler> dying = std::move(entries_[i].handler);
        }
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept),
                       entries_.begin() + static_cast<std::ptrdiff_t>(removedEnd));
        --delivering_;
    }
}

}  // namespace engine
