#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace game {

// An ordered list of callbacks without arguments, each kept on behalf of an owner: a callback
// whose owner is gone is skipped, so a list that outlives its subscribers (a scene loader that
// survives the scene change) never calls into a destroyed behaviour. Callbacks added or
// removed while the list is being invoked take effect from the next invocation.
class CallbackList {
public:
    using Callback = std::function<void()>;

    // The id removes the callback again.
    uint64_t Add(engine::Object* owner, Callback callback) {
        entries_.push_back({nextId_, engine::Ref<engine::Object>(owner), std::move(callback)});
        return nextId_++;
    }
    void Remove(uint64_t id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { entries_.clear(); }
    // Subscribers whose owner still lives.
    bool HasSubscribers() const {
        for (const Entry& e : entries_) {
            if (e.owner.IsAlive()) {
                return true;
            }
        }
        return false;
    }
    void Invoke() const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (e.owner.IsAlive() && e.callback) {
                e.callback();
            }
        }
    }

private:
    struct Entry {
        uint64_t id;
        engine::Ref<engine::Object> owner;
        Callback callback;
    };
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
};

}  // namespace game
