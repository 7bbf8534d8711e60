/*
 * Keeps named handlers in one ordered list and runs the matching ones on dispatch. DispatchEvent
 * takes a snapshot, fills a pooled record for the current nesting depth and hands that same record
 * to each match in turn.
 */
#include "game/core/GlobalEventBehaviour.h"

#include <algorithm>
#include "engine/data/FieldList.h"

namespace game {

void GlobalEventBehaviour::DescribeFields(engine::FieldList<GlobalEventBehaviour>&) {}

void GlobalEventBehaviour::Construct() {
    Singleton::Construct();
    SetInstance(this);
}

void GlobalEventBehaviour::AddEventHandler(std::string name, Handler handler) {
    globalEvent_.Edit().emplace_back(std::move(name), handler, 0);
}

void GlobalEventBehaviour::RemoveEventHandler(std::string_view name, Handler handler) {
    const auto& view = globalEvent_.View();
    auto found = std::find_if(view.begin(), view.end(), [&](const Item& item) {
        return item.name == name && item.callback == handler;
    });
    if (found == view.end()) {
        return;
    }
    // The position carries over to the list Edit returns, so the erase does not depend on an
    // iterator taken from View.
    const auto index = found - view.begin();
    auto& items = globalEvent_.Edit();
    items.erase(items.begin() + index);
}

void GlobalEventBehaviour::DispatchEvent(std::string_view name, std::span<const EventValue> data) {
    const auto snapshot = globalEvent_.Snapshot();
    if (!snapshot) {
        return;
    }
    GlobalEventData& record = AcquireRecord();
    record.Reset(name, data);
    // Leaves the depth right even when a handler throws.
    struct DepthGuard {
        size_t& depth;
        ~DepthGuard() { --depth; }
    } guard{depth_};
    // Hashed once here, so the walk does not hash the name again per item.
    const size_t hash = Item::HashName(name);
    for (const Item& item : *snapshot) {
        if (item.Answers(name, hash)) {
            item.callback(record);
        }
    }
}

GlobalEventData& GlobalEventBehaviour::AcquireRecord() {
    // Grows only when nesting gets deeper than before. An outer dispatch uses record 0 and one
    // made inside its handler uses record 1, so the outer payload stays intact; unique_ptr keeps
    // its address stable as the vector grows.
    if (depth_ == records_.size()) {
        records_.push_back(std::make_unique<GlobalEventData>());
    }
    return *records_[depth_++];
}

}  // namespace game
