/*
 * Holds one bit per supported buff id and shows the icon's object while any bit is set. Queries
 * and toggles share one lookup, so an unknown id reads as inactive and toggles nothing.
 */
#include "game/battle/BuffItemBehaviour.h"

#include <bit>

#include "engine/data/FieldList.h"
#include "engine/log/Log.h"

namespace game {

void BuffItemBehaviour::DescribeFields(engine::FieldList<BuffItemBehaviour>& f) {
    f.Add("supportedBuffIds", &BuffItemBehaviour::supportedBuffIds);
}

void BuffItemBehaviour::Construct() {
    if (supportedBuffIds.size() > MAX_SUPPORTED) {
        engine::Log::Error("BuffItemBehaviour supports at most 32 buff ids; the rest are ignored",
                           OwnerPath());
    }
}

int BuffItemBehaviour::IndexOf(std::string_view buffId) const {
    // The cap keeps the shifts in Toggle and IsActive inside the 32-bit mask: 31 is the highest
    // index found.
    const size_t count = std::min(supportedBuffIds.size(), MAX_SUPPORTED);
    for (size_t i = 0; i < count; ++i) {
        if (supportedBuffIds[i] == buffId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool BuffItemBehaviour::IsBuffSupported(std::string_view buffId) const {
    return IndexOf(buffId) >= 0;
}

bool BuffItemBehaviour::IsActive(std::string_view buffId) const {
    const int i = IndexOf(buffId);
    return i >= 0 && (active_ >> i & 1u) != 0;
}

void BuffItemBehaviour::Toggle(std::string_view buffId, bool flag) {
    const int i = IndexOf(buffId);
    if (i < 0) {
        return;
    }
    const uint32_t bit = 1u << i;
    active_ = flag ? active_ | bit : active_ & ~bit;
    // Counted afresh from the mask: with ids 0 and 2 active it is 5 and the counter 2.
    counter = static_cast<uint8_t>(std::popcount(active_));
    Owner()->SetActive(counter != 0);
}

}  // namespace game
