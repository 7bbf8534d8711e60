#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>

#include "engine/math/Color.h"

namespace engine {

// A colour of the draw list: four bytes, red first, each channel rounded from 0..1 to 0..255.
// Vertices carry it packed so a frame writes and a backend reads a quarter of the bytes a
// float colour takes.
struct PackedColor {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr PackedColor() = default;
    constexpr PackedColor(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Implicit on purpose: drawables hand their float colours to the list as they are.
    constexpr PackedColor(const Color& c)  // NOLINT(google-explicit-constructor)
        : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    constexpr bool operator==(const PackedColor&) const = default;

    static constexpr uint8_t ToByte(float channel) {
        return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
};

inline std::ostream& operator<<(std::ostream& out, const PackedColor& c) {
    return out << "rgba(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a}
               << ")";
}

}  // namespace engine
