#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/BehaviourBase.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// One icon of the buff bar, standing for one or more buff ids. It is shown while at least one
// of its ids is active. Each id counts once: a buff refreshed while active ("shown" again)
// still goes with its one "hidden", and a "hidden" for an id that is not active changes
// nothing.
class BuffItemBehaviour : public BehaviourBase {
public:
    static constexpr size_t MAX_SUPPORTED = 32;

    // Data fields: "supportedBuffIds" (at most MAX_SUPPORTED).
    static void DescribeFields(engine::FieldList<BuffItemBehaviour>& f);

    bool IsBuffSupported(std::string_view buffId) const;
    // Marks buffId active (flag) or gone, and shows the icon while any of its ids is active.
    void Toggle(std::string_view buffId, bool flag);
    bool IsActive(std::string_view buffId) const;

    std::vector<std::string> supportedBuffIds;
    // How many of the supported ids are active.
    uint8_t counter = 0;

protected:
    void Construct() override;

private:
    int IndexOf(std::string_view buffId) const;

    uint32_t active_ = 0;  // bit i: supportedBuffIds[i] is active
};

}  // namespace game
