#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"

namespace engine {

// A named axis: -1 while a negative key is held, +1 while a positive one is, 0 for neither
// or both.
struct AxisBinding {
    std::string name;
    std::vector<Key> negative;
    std::vector<Key> positive;
};

// The table of named axes. The defaults are "Horizontal" (Left/A, Right/D), "Vertical"
// (Down/S, Up/W), "Fire1" (left Ctrl) and "Jump" (Space); games may rebind or add axes.
class AxisTable {
public:
    static AxisTable Defaults();

    // Adds an axis, or replaces the one of the same name.
    void Bind(AxisBinding binding);
    void Clear() { axes_.clear(); }
    const AxisBinding* Find(std::string_view name) const;
    const std::vector<AxisBinding>& Axes() const { return axes_; }

private:
    std::vector<AxisBinding> axes_;
};

}  // namespace engine
