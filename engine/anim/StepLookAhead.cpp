/*
 * Prefetches memory for upcoming steps by following the order recorded last frame, while
 * overwriting that record in place with the current one.
 */
#include "engine/anim/StepLookAhead.h"

#include <cstdint>

namespace engine {

void StepLookAhead::StartFrame() {
    // A frame without steps keeps the old list.
    if (next_ > 0 && next_ < steps_.size()) {
        steps_.resize(next_);  // fewer animators now: forget the ones beyond
    }
    next_ = 0;
}

void StepLookAhead::Fetch(const void* at, size_t bytes) {
    if (at == nullptr) {
        return;
    }
    constexpr uintptr_t kLine = 64;
    const uintptr_t first = reinterpret_cast<uintptr_t>(at) & ~(kLine - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(at) + bytes;
    for (uintptr_t line = first; line < end; line += kLine) {
        __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
    }
}

void StepLookAhead::Note(const Step& step) {
    if (next_ + kDistance < steps_.size()) {
        const Step& ahead = steps_[next_ + kDistance];
        Fetch(ahead.pose, kPoseBytes);
        Fetch(ahead.tracks, kTracksBytes);
        Fetch(ahead.entries[0], kEntryBytes);
        Fetch(ahead.entries[1], kEntryBytes);
    }
    if (next_ < steps_.size()) {
        steps_[next_] = step;
    } else if (steps_.size() < kMaxSteps) {
        steps_.push_back(step);
    } else {
        return;
    }
    ++next_;
}

}  // namespace engine
