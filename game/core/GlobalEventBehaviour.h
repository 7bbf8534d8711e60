#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GlobalEventData.h"
#include "game/core/PriotirizedEventItem.h"
#include "game/core/Singleton.h"
#include "game/core/SnapshotList.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The scene's one dispatcher of battle-wide notifications. Handlers run in the order they
// were added; there is no priority and no cancelling. A dispatch walks a snapshot, so handlers
// added or removed meanwhile apply from the next dispatch on.
class GlobalEventBehaviour : public Singleton<GlobalEventBehaviour> {
public:
    using Item = PriotirizedEventItem<GlobalEventData>;
    using Handler = Item::Handler;

    // No data fields: its state is made at run time.
    static void DescribeFields(engine::FieldList<GlobalEventBehaviour>& f);

    void AddEventHandler(std::string name, Handler handler);
    // Removes the first entry, from the front, with this name and handler; at most one.
    void RemoveEventHandler(std::string_view name, Handler handler);
    // Passes one record to every handler of `name`. The record lives for the dispatch only:
    // a handler that keeps something copies the values it needs.
    void DispatchEvent(std::string_view name, std::span<const EventValue> data);
    void DispatchEvent(std::string_view name, std::initializer_list<EventValue> data) {
        DispatchEvent(name, std::span<const EventValue>(data.begin(), data.size()));
    }
    void DispatchEvent(std::string_view name, const std::vector<EventValue>& data) {
        DispatchEvent(name, std::span<const EventValue>(data));
    }

protected:
    void Construct() override;

private:
    GlobalEventData& AcquireRecord();

    SnapshotList<Item> globalEvent_;
    // Records reused from one dispatch to the next, one per nesting depth, so dispatching
    // needs no allocation once warm.
    std::vector<std::unique_ptr<GlobalEventData>> records_;
    size_t depth_ = 0;
};

}  // namespace game
