#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/PriotirizedEventItem.h"
#include "game/core/SnapshotList.h"

namespace game {

// The named handlers of one actor, for all event names together, kept in descending order of
// priority (ties in the order added). A dispatch walks a snapshot from the highest priority
// down and stops as soon as a handler cancels the record (or clears its bubble flag); list
// changes made meanwhile, also by nested dispatches, apply from the next dispatch on.
// T is the record type: it answers Cancelled() and Bubble().
template <class T>
class PriotirizedEventList {
public:
    using Item = PriotirizedEventItem<T>;
    using Handler = typename Item::Handler;

    // Adds an entry after every entry of greater or equal priority. Duplicates are kept: a
    // handler added twice runs twice and must be removed twice.
    void AddListener(std::string name, Handler callback, int32_t priority);
    // Removes the first entry, from the front, with this name and handler; at most one.
    void RemoveListener(std::string_view name, Handler callback);
    // Runs the handlers for `name` with `obj` until one cancels it.
    void Invoke(std::string_view name, T& obj) const;

    // Negative when a runs before b (higher priority), 0 on a tie, positive otherwise.
    static int32_t CompareItemPriority(const Item& a, const Item& b) {
        return a.priority > b.priority ? -1 : (a.priority == b.priority ? 0 : 1);
    }
    const typename SnapshotList<Item>::Items& Items() const { return listEvents_.View(); }

private:
    SnapshotList<Item> listEvents_;
};

template <class T>
void PriotirizedEventList<T>::AddListener(std::string name, Handler callback, int32_t priority) {
    auto& items = listEvents_.Edit();
    Item item(std::move(name), callback, priority);
    // The insertion point keeps the list sorted as a stable sort of the appended list would.
    auto at = std::upper_bound(items.begin(), items.end(), item, [](const Item& a, const Item& b) {
        return CompareItemPriority(a, b) < 0;
    });
    items.insert(at, std::move(item));
}

template <class T>
void PriotirizedEventList<T>::RemoveListener(std::string_view name, Handler callback) {
    const auto& view = listEvents_.View();
    auto matches = [&](const Item& item) { return item.name == name && item.callback == callback; };
    auto found = std::find_if(view.begin(), view.end(), matches);
    if (found == view.end()) {
        return;
    }
    const auto index = found - view.begin();
    auto& items = listEvents_.Edit();
    items.erase(items.begin() + index);
}

template <class T>
void PriotirizedEventList<T>::Invoke(std::string_view name, T& obj) const {
    const auto snapshot = listEvents_.Snapshot();
    if (!snapshot) {
        return;
    }
    const size_t hash = Item::HashName(name);
    for (const Item& item : *snapshot) {
        if (!item.Answers(name, hash)) {
            continue;
        }
        item.callback(obj);
        if (obj.Cancelled() || !obj.Bubble()) {
            return;
        }
    }
}

}  // namespace game
