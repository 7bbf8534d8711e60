#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace game {

// Stateless helpers shared by the whole game: angles in radians, distances, the battle
// clock's text and time stamps.
class Helpers {
public:
    // 2π as the single-precision value the angle helpers wrap by.
    static constexpr float TWO_PI = 6.2831855f;
    static constexpr float DEGREES_TO_RADIANS = 0.017453292f;
    static constexpr engine::Vec3 DIRECTION_DOWN_3D{0.0f, 0.0f, 1.0f};

    // --- Time texts
    // The local date and time now, as "yyyy/MM/dd HH:mm:ss".
    static std::string CurrentTimestamp();
    static std::string FormatTimestamp(const std::tm& local);
    // "mm:ss", or "hh:mm:ss" when there are whole hours and displayHours is set; the hours
    // are dropped from the text otherwise. displayMinutes has no effect. Negative times read
    // as 0.
    static std::string TimeToFormat(int32_t time, bool displayMinutes, bool displayHours);

    // --- Distances and angles
    static float DistancePoints2D(engine::Vec2 pointA, engine::Vec2 pointB);
    static float DistancePoints2D(float xA, float yA, float xB, float yB);
    // One correction into [0, 2π]: above 2π loses 2π, below 0 gains 2π.
    static float NormalizeAngle(float angle);
    // The same in degrees, by 360.
    static float NormalizeDegreeAngle(float angle);
    // Direction from a to b in radians, in [0, 2π).
    static float Angle(engine::Vec2 a, engine::Vec2 b);
    // The unit vector pointing at angle (radians).
    static engine::Vec2 AngleToVector2(float angle);
    // The counter-clockwise angle of v from the x axis, in radians, in [0, 2π).
    static float Vector2ToAngle(engine::Vec2 v);
};

}  // namespace game
