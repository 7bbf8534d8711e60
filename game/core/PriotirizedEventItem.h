#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/core/EventHandler.h"

namespace game {

// One registration of an event list: the event name it answers to (exact, case-sensitive),
// the handler and its priority (higher runs earlier).
template <class T>
struct PriotirizedEventItem {
    using Handler = EventHandler<T&>;

    PriotirizedEventItem(std::string eventName, Handler handler, int32_t order)
        : name(std::move(eventName)),
          callback(handler),
          priority(order),
          nameHash(HashName(name)) {}

    static size_t HashName(std::string_view name) { return std::hash<std::string_view>{}(name); }
    // Cheap hash test first: most entries of a list answer to other names.
    bool Answers(std::string_view eventName, size_t eventHash) const {
        return nameHash == eventHash && name == eventName;
    }

    std::string name;
    Handler callback;
    int32_t priority;
    size_t nameHash;
};

}  // namespace game
