/*
 * Keeps 32 layer names and, for each layer, a bit mask of the layers it meets. The constructor
 * names five layers and lets every pair meet. SetName and SetLayersMeet check their arguments
 * before writing, so a refused call leaves both tables as they were.
 */
#include "engine/physics/PhysicsLayers.h"

#include <fmt/format.h>

#include "engine/log/Log.h"

namespace engine {

PhysicsLayers::PhysicsLayers() {
    meets_.fill(ALL_LAYERS);
    names_[DEFAULT] = "Default";
    names_[ACTOR] = "Actor";
    names_[OBSTACLE] = "Obstacle";
    names_[PATHING] = "Pathing";
    names_[PLATFORM] = "Platform";
}

bool PhysicsLayers::SetName(int number, std::string_view name) {
    if (number < 0 || number >= COUNT) {
        Log::Error(
            fmt::format("Cannot name physics layer {0}: layers are numbered 0 to 31", number));
        return false;
    }
    if (name.empty()) {
        Log::Error(fmt::format("Cannot name physics layer {0}: the name is empty", number));
        return false;
    }
    const int existing = NumberOf(name);
    // Giving a layer the name it already has passes, since the match is the layer itself.
    if (existing >= 0 && existing != number) {
        Log::Error(fmt::format("Cannot name physics layer {0} \"{1}\": layer {2} has that name",
                               number, name, existing));
        return false;
    }
    names_[number] = std::string(name);
    return true;
}

const std::string& PhysicsLayers::NameOf(int number) const {
    static const std::string none;
    // The result is a reference, so the empty fallback is static to outlive the call.
    return number >= 0 && number < COUNT ? names_[number] : none;
}

int PhysicsLayers::NumberOf(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < COUNT; ++i) {
        if (names_[i] == name) {
            return i;
        }
    }
    return -1;
}

LayerMask PhysicsLayers::MaskOf(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        const int number = NumberOf(name);
        if (number < 0) {
            Log::Error(fmt::format("Unknown physics layer \"{0}\"", name));
            continue;
        }
        // With the starting names, "Actor" and "Obstacle" set bits 8 and 9, giving 0x300.
        mask |= LayerBit(number);
    }
    return mask;
}

bool PhysicsLayers::LayersMeet(int a, int b) const {
    if (a < 0 || a >= COUNT || b < 0 || b >= COUNT) {
        return true;
    }
    return (meets_[a] & LayerBit(b)) != 0;
}

bool PhysicsLayers::SetLayersMeet(int a, int b, bool meet) {
    for (int number : {a, b}) {
        if (number < 0 || number >= COUNT) {
            Log::Error(fmt::format(
                "Cannot set whether physics layer {0} meets another: layers are numbered 0 to 31",
                number));
            return false;
        }
    }
    // Both rows change together so that LayersMeet can read just one: parting 8 and 9 clears bit 9
    // of meets_[8] and bit 8 of meets_[9].
    if (meet) {
        meets_[a] |= LayerBit(b);
        meets_[b] |= LayerBit(a);
    } else {
        meets_[a] &= ~LayerBit(b);
        meets_[b] &= ~LayerBit(a);
    }
    return true;
}

}  // namespace engine
