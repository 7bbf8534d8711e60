#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of physics layers, one bit per layer number.
using LayerMask = uint32_t;

constexpr LayerMask ALL_LAYERS = 0xFFFFFFFFu;

// The bit of one layer number; no bit for a number outside 0..31.
constexpr LayerMask LayerBit(int number) {
    return number >= 0 && number < 32 ? LayerMask{1} << number : LayerMask{0};
}

// The names of the 32 physics layers. A collider's layer is the layer of its scene object;
// queries select colliders by a mask of layers. The scenes rely on "Actor", "Obstacle",
// "Pathing" and "Platform", which exist from the start with the numbers below.
class PhysicsLayers {
public:
    static constexpr int COUNT = 32;
    static constexpr int DEFAULT = 0;
    static constexpr int ACTOR = 8;
    static constexpr int OBSTACLE = 9;
    static constexpr int PATHING = 10;
    static constexpr int PLATFORM = 11;

    PhysicsLayers();

    // Names layer `number`. Refused with an engine-log error, changing nothing, when the number
    // is outside 0..31, the name is empty or another layer already has it.
    bool SetName(int number, std::string_view name);
    // The layer's name; empty for an unnamed layer or a number outside 0..31.
    const std::string& NameOf(int number) const;
    // The number of the layer called `name`, or -1.
    int NumberOf(std::string_view name) const;
    // The mask of the named layers; an unknown name adds no bit and logs an error.
    LayerMask MaskOf(std::initializer_list<std::string_view> names) const;

    // Whether colliders on layers `a` and `b` may make trigger contacts (queries ignore this).
    // Every pair of layers meets until told otherwise; a number outside 0..31 meets every
    // layer.
    bool LayersMeet(int a, int b) const;
    // Refused, with an engine-log error, for a number outside 0..31. Symmetric.
    bool SetLayersMeet(int a, int b, bool meet);

private:
    std::array<std::string, COUNT> names_;
    // Bit b of meets_[a]: layers a and b meet.
    std::array<LayerMask, COUNT> meets_;
};

}  // namespace engine
