/*
 * Checks formatting, angle, distance, timestamp and type-name helpers against fixed inputs and
 * expected results. Where a helper has several edge cases, a test loops over a local table and
 * streams the input into the failure message, so a broken row can be told from its neighbours.
 * Angle and vector conversions are also run against each other as a round trip. Stamps of the
 * current time are checked by length alone, because their digits change from run to run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>

#include "game/core/Helpers.h"
#include "game/core/StringUtils.h"

using engine::Vec2;
using game::Helpers;

namespace {

constexpr float kPi = 3.14159265f;

struct ClockCase {
    int32_t seconds;
    bool hours;
    const char* text;
};

}  // namespace

TEST(HelpersTimeToFormat, WritesTheBattleClock) {
    // Without the hours field, whole hours are dropped and not carried into the minutes: 3725 s is
    // 1 h 2 min 5 s, so it reads "01:02:05" with hours and "02:05" without. A negative count gives
    // "00:00" even when hours are asked for.
    const ClockCase cases[] = {
        {0, false, "00:00"},      {59, false, "00:59"},
        {75, false, "01:15"},     {600, false, "10:00"},
        {3600, true, "01:00:00"}, {3600, false, "00:00"},
        {3725, true, "01:02:05"}, {3725, false, "02:05"},
        {-5, true, "00:00"},      {36000 + 59, true, "10:00:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Helpers::TimeToFormat(c.seconds, true, c.hours), c.text)
            << c.seconds << " s, hours " << c.hours;
        EXPECT_EQ(Helpers::TimeToFormat(c.seconds, false, c.hours), c.text)
            << "displayMinutes must not matter";
    }
}

TEST(HelpersAngles, NormalizeCorrectsOnce) {
    struct Case {
        float in, out;
    };
    // At most one turn is added or removed, and TWO_PI itself is left as it is.
    const Case radians[] = {{-0.5f, Helpers::TWO_PI - 0.5f},
                            {13.0f, 13.0f - Helpers::TWO_PI},
                            {1.0f, 1.0f},
                            {Helpers::TWO_PI, Helpers::TWO_PI},
                            {0.0f, 0.0f}};
    for (const auto& c : radians) {
        EXPECT_FLOAT_EQ(Helpers::NormalizeAngle(c.in), c.out) << c.in;
    }
    // 800 loses a single 360 and stays at 440, so callers must not expect a result below 360 for
    // every input.
    const Case degrees[] = {{-90.0f, 270.0f}, {400.0f, 40.0f}, {800.0f, 440.0f}, {360.0f, 360.0f}};
    for (const auto& c : degrees) {
        EXPECT_FLOAT_EQ(Helpers::NormalizeDegreeAngle(c.in), c.out) << c.in;
    }
}

TEST(HelpersAngles, DirectionsLieInZeroToTwoPi) {
    struct Case {
        Vec2 v;
        float angle;
    };
    // Directions with negative y must come out above pi, not as negative angles: {0, -1} is
    // 3*pi/2. The zero vector has no direction and is expected to give 0.
    const Case cases[] = {{{1, 0}, 0.0f},         {{0, 1}, kPi / 2},      {{-1, 0}, kPi},
                          {{0, -1}, 3 * kPi / 2}, {{1, -1}, 7 * kPi / 4}, {{0, 0}, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Helpers::Vector2ToAngle(c.v), c.angle, 1e-5f) << c.v.x << "," << c.v.y;
        // Starting from (2, 3) shows that only the difference between the two points counts,
        // measured from the first to the second.
        EXPECT_NEAR(Helpers::Angle(Vec2{2, 3}, Vec2{2, 3} + c.v), c.angle, 1e-5f);
    }
}

TEST(HelpersAngles, AngleToVectorIsTheUnitVector) {
    const Vec2 v = Helpers::AngleToVector2(3 * kPi / 2);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, -1.0f, 1e-6f);
    EXPECT_NEAR(Helpers::Vector2ToAngle(Helpers::AngleToVector2(1.25f)), 1.25f, 1e-5f);
}

TEST(HelpersDistance, BothFormsAgree) {
    EXPECT_FLOAT_EQ(Helpers::DistancePoints2D(Vec2{1, 1}, Vec2{4, 5}), 5.0f);
    EXPECT_FLOAT_EQ(Helpers::DistancePoints2D(1, 1, 4, 5), 5.0f);
}

TEST(HelpersTimestamps, FormatsFixedFieldsAndTrimsMilliseconds) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    EXPECT_EQ(Helpers::FormatTimestamp(t), "2024/03/07 09:05:00");

    struct Case {
        int millis;
        const char* text;
    };
    // Milliseconds are padded to three digits and then lose their trailing zeros: 5 becomes "005",
    // 120 becomes "12", and 0 adds nothing.
    const Case stamps[] = {{0, "20240307090500"},
                           {120, "2024030709050012"},
                           {5, "20240307090500005"},
                           {100, "202403070905001"},
                           {999, "20240307090500999"}};
    for (const auto& c : stamps) {
        EXPECT_EQ(game::StringUtils::FormatTimeStamp(t, c.millis), c.text) << c.millis;
    }
}

TEST(HelpersTimestamps, CurrentStampsHaveTheirShape) {
    EXPECT_EQ(Helpers::CurrentTimestamp().size(), std::string("2024/03/07 09:05:00").size());
    const std::string stamp = game::StringUtils::getCurrentTimeStamp();
    // Fourteen digits of date and time, followed by zero to three digits of milliseconds.
    EXPECT_GE(stamp.size(), 14u);
    EXPECT_LE(stamp.size(), 17u);
}

TEST(StringUtilsTypeNames, NamesCarryTheirNamespaces) {
    EXPECT_EQ(game::StringUtils::FullTypeName(typeid(game::Helpers)), "game::Helpers");
    EXPECT_EQ(game::StringUtils::fullTypeNameTable().at("Single"), "float");
    EXPECT_EQ(game::StringUtils::fullTypeNameTable().at("Vector3"), "engine::Vec3");
}
