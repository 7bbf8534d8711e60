/*
 * Formats clock and date texts and converts between vectors and angles. Angle and Vector2ToAngle
 * pass the result of atan2, which lies between -π and π, through a single wrap; one turn is enough
 * to make it non-negative.
 */
#include "game/core/Helpers.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>

namespace game {

namespace {

// Two digits at least: the battle clock always shows "00:05", never "0:5".
std::string TwoDigits(int32_t value) {
    return fmt::format("{:02}", value);
}

}  // namespace

std::string Helpers::CurrentTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // Writes into the local tm rather than the static buffer that localtime shares between
    // callers.
    localtime_r(&now, &local);
    return FormatTimestamp(local);
}

std::string Helpers::FormatTimestamp(const std::tm& local) {
    // tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 prints as
    // "2024/01".
    return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::string Helpers::TimeToFormat(int32_t time, bool /*displayMinutes*/, bool displayHours) {
    if (time < 0) {
        time = 0;  // a clock text of "-1" seconds would read as garbage
    }
    // 3725 splits into 1 hour, 2 minutes and 5 seconds: "01:02:05" with displayHours, "02:05"
    // without.
    const int32_t hours = time / 3600;
    const int32_t minutes = (time - 3600 * hours) / 60;
    const int32_t seconds = time - 3600 * hours - 60 * minutes;
    std::string text = TwoDigits(minutes) + ":" + TwoDigits(seconds);
    if (hours != 0 && displayHours) {
        return TwoDigits(hours) + ":" + text;
    }
    return text;
}

float Helpers::DistancePoints2D(engine::Vec2 pointA, engine::Vec2 pointB) {
    return (pointB - pointA).Length();
}

float Helpers::DistancePoints2D(float xA, float yA, float xB, float yB) {
    return DistancePoints2D(engine::Vec2{xA, yA}, engine::Vec2{xB, yB});
}

float Helpers::NormalizeAngle(float angle) {
    // Corrects by one turn at most, so -π/2 becomes 3π/2 but 5π only comes down to 3π. Exactly 2π
    // is kept and not folded to 0.
    if (angle > TWO_PI) {
        return angle - TWO_PI;
    }
    if (angle < 0.0f) {
        return angle + TWO_PI;
    }
    return angle;
}

float Helpers::NormalizeDegreeAngle(float angle) {
    if (angle > 360.0f) {
        return angle - 360.0f;
    }
    if (angle < 0.0f) {
        return angle + 360.0f;
    }
    return angle;
}

float Helpers::Angle(engine::Vec2 a, engine::Vec2 b) {
    // Coinciding points give 0, as atan2(0, 0) does.
    return NormalizeAngle(std::atan2(b.y - a.y, b.x - a.x));
}

engine::Vec2 Helpers::AngleToVector2(float angle) {
    return engine::Vec2{std::cos(angle), std::sin(angle)}.Normalized();
}

float Helpers::Vector2ToAngle(engine::Vec2 v) {
    constexpr float RADIANS_TO_DEGREES = 57.29578f;
    // Wraps in degrees before returning to radians: (0, -1) gives -90, then 270, then about 4.712.
    const float degrees = std::atan2(v.y, v.x) * RADIANS_TO_DEGREES;
    return NormalizeDegreeAngle(degrees) * DEGREES_TO_RADIANS;
}

}  // namespace game
