#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace game {

// A list of items that walks over snapshots: a walk holds the list as it was when the walk
// began, so items added or removed meanwhile (also by nested walks) take effect from the next
// walk. The snapshot is shared, not copied; only an edit made while a walk holds the list
// copies it. So walking costs no allocation.
template <class Item>
class SnapshotList {
public:
    using Items = std::vector<Item>;

    // The items as they are now; unchanged by later edits. Null while the list was never
    // edited.
    std::shared_ptr<const Items> Snapshot() const { return items_; }
    const Items& View() const { return items_ ? *items_ : Empty(); }
    size_t Size() const { return items_ ? items_->size() : 0; }

    // The items to change in place; copied first when a walk still holds them.
    Items& Edit() {
        if (!items_) {
            items_ = std::make_shared<Items>();
        } else if (items_.use_count() > 1) {
            items_ = std::make_shared<Items>(*items_);
        }
        return *items_;
    }

private:
    static const Items& Empty() {
        static const Items empty;
        return empty;
    }

    std::shared_ptr<Items> items_;
};

}  // namespace game
