/*
 * Provides the three-component arithmetic for node placement as plain values: the binary operators
 * return new vectors, and the compound ones change the left side in place. It builds on Vec2 for
 * moving between the plane and space.
 */
#pragma once

#include <cmath>

#include "engine/math/Vec2.h"

namespace engine {

// A float 3D vector; positions, Euler angles (degrees) and scales of nodes.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a plane vector never turns into a spatial one unnoticed; z is 0 unless given.
    constexpr explicit Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Compares components exactly, without a tolerance.
    constexpr bool operator==(const Vec3&) const = default;

    // Component-wise product, as scales compose.
    constexpr Vec3 Scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float len = Length();
        // The length test avoids dividing by zero: (3, 0, 4) has length 5 and gives (0.6, 0, 0.8),
        // while a length of 1e-5 or less gives zero.
        return len > 1e-5f ? Vec3{x / len, y / len, z / len} : Vec3{};
    }
};

constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

}  // namespace engine
