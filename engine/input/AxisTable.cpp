/*
 * Holds the named axes in a vector searched from front to back. Bind replaces an entry in place,
 * so each name occurs once and keeps its position. A pointer from Find is good only until the next
 * Bind or Clear.
 */
#include "engine/input/AxisTable.h"

#include <algorithm>

namespace engine {

AxisTable AxisTable::Defaults() {
    AxisTable table;
    table.Bind({"Horizontal", {Key::LEFT, Key::A}, {Key::RIGHT, Key::D}});
    table.Bind({"Vertical", {Key::DOWN, Key::S}, {Key::UP, Key::W}});
    // With no negative keys, this axis can read only 0 or 1.
    table.Bind({"Fire1", {}, {Key::LEFT_CTRL}});
    table.Bind({"Jump", {}, {Key::SPACE}});
    return table;
}

void AxisTable::Bind(AxisBinding binding) {
    auto same = std::find_if(axes_.begin(), axes_.end(),
                             [&](const AxisBinding& a) { return a.name == binding.name; });
    if (same != axes_.end()) {
        *same = std::move(binding);
    } else {
        axes_.push_back(std::move(binding));
    }
}

const AxisBinding* AxisTable::Find(std::string_view name) const {
    for (const AxisBinding& axis : axes_) {
        if (axis.name == name) {
            return &axis;
        }
    }
    return nullptr;
}

}  // namespace engine
