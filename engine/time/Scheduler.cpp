#include "engine/time/Scheduler.h"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>

#include "engine/log/Log.h"

namespace engine {

void Scheduler::Schedule(Object* owner, std::string name, float delay, std::function<void()> call) {
    calls_.push_back(Call{Ref<Object>(owner), owner, std::move(name),
                          now_ + std::max(0.0f, delay), frame_, nextOrder_++, std::move(call)});
}

void Scheduler::Cancel(const Object* owner, std::string_view name) {
    auto matches = [&](const Call& c) { return c.ownerKey == owner && c.name == name; };
    std::erase_if(calls_, matches);
    for (auto& c : running_) {
        c.cancelled = c.cancelled || matches(c);
    }
}

void Scheduler::CancelAll(const Object* owner) {
    std::erase_if(calls_, [&](const Call& c) { return c.ownerKey == owner; });
    for (auto& c : running_) {
        c.cancelled = c.cancelled || c.ownerKey == owner;
    }
}

bool Scheduler::IsPending(const Object* owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.ownerKey == owner && c.name == name && c.owner.IsAlive();
    });
}

void Scheduler::BeginFrame(double gameTime, uint64_t frame) {
    now_ = gameTime;
    frame_ = frame;
}

void Scheduler::RunDue() {
    // Move the due calls out first: a call may schedule or cancel others while it runs. The
    // split keeps both sides in order and works in the two buffers, which keep their
    // capacity; std::stable_partition would take a temporary buffer every frame.
    running_.clear();
    auto notDue = [&](const Call& c) { return c.askedInFrame >= frame_ || c.due > now_; };
    size_t kept = 0;
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (!notDue(calls_[i])) {
            running_.push_back(std::move(calls_[i]));
        } else if (kept++ != i) {
            calls_[kept - 1] = std::move(calls_[i]);
        }
    }
    calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(kept), calls_.end());
    std::sort(running_.begin(), running_.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& c : running_) {
        if (c.cancelled || (c.ownerKey != nullptr && !c.owner.IsAlive())) {
            continue;
        }
        RunOne(c);
    }
    running_.clear();
}

// A failing call is reported and dropped, like a failing routine, so that the frame goes on.
void Scheduler::RunOne(const Call& c) {
    try {
        c.call();
    } catch (const std::exception& ex) {
        Log::Error(fmt::format("The deferred call \"{0}\" failed: {1}", c.name, ex.what()));
    }
}

}  // namespace engine
