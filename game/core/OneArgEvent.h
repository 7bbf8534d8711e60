#pragma once

#include <algorithm>
#include <utility>

#include "game/core/EventHandler.h"
#include "game/core/SnapshotList.h"

namespace game {

// An ordered list of one-argument callbacks. Invocation calls them in the order added;
// callbacks added or removed during an invocation take effect from the next one.
template <class T>
class OneArgEvent {
public:
    using Handler = EventHandler<T>;

    void AddListener(Handler handler) { handlers_.Edit().push_back(handler); }
    // Removes the first registration of this handler; nothing when there is none.
    void RemoveListener(Handler handler);
    void RemoveAllListeners() { handlers_.Edit().clear(); }
    void Invoke(T arg) const;
    size_t ListenerCount() const { return handlers_.Size(); }

private:
    SnapshotList<Handler> handlers_;
};

template <class T>
void OneArgEvent<T>::RemoveListener(Handler handler) {
    const auto& view = handlers_.View();
    auto found = std::find(view.begin(), view.end(), handler);
    if (found == view.end()) {
        return;
    }
    const auto index = found - view.begin();
    auto& items = handlers_.Edit();
    items.erase(items.begin() + index);
}

template <class T>
void OneArgEvent<T>::Invoke(T arg) const {
    const auto snapshot = handlers_.Snapshot();
    if (!snapshot) {
        return;
    }
    for (const Handler& handler : *snapshot) {
        handler(arg);
    }
}

}  // namespace game
