/*
 * Converts single field values between JSON and C++ types. The readers report a mismatch through
 * the FieldReader, and the composite ones read each element with the float or bool reader at
 * r.At(i), so a problem is tied to its index. Some readers change their output even when the read
 * fails, so a caller has to go by the result.
 */
#include "engine/data/FieldCodec.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Reads an array of `min` to `max` numbers into out; the rest of out keeps its value.
bool ReadFloats(const nlohmann::json& v, float* out, size_t min, size_t max, std::string_view what,
                const FieldReader& r) {
    if (!v.is_array() || v.size() < min || v.size() > max) {
        return r.Expected(what, v);
    }
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
        // The call stands left of && so that every element is read and reported even after an
        // earlier one failed.
        ok = ReadFieldValue(v[i], out[i], r.At(i)) && ok;
    }
    return ok;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') {
        return false;
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Two digits per channel: 7 characters run i from 0 to 2 and leave alpha at 1, 9 characters
    // also fill i = 3.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        const char* first = text.data() + 1 + i * 2;
        auto [end, ec] = std::from_chars(first, first + 2, value, 16);
        // from_chars stops at the first non-hex character, so "1G" ends one short of first + 2 and
        // is refused.
        if (ec != std::errc() || end != first + 2) {
            return false;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace

bool ReadFieldValue(const nlohmann::json& v, bool& out, const FieldReader& r) {
    if (!v.is_boolean()) {
        return r.Expected("a boolean", v);
    }
    out = v.get<bool>();
    return true;
}

bool ReadFieldValue(const nlohmann::json& v, float& out, const FieldReader& r) {
    if (!v.is_number()) {
        return r.Expected("a number", v);
    }
    const double d = v.get<double>();
    // The negated comparison also refuses NaN, for which <= is false. 1e39 fits a double but
    // exceeds the float maximum of about 3.4e38, so it is refused before the cast.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        return r.Expected("a number in the float range", v);
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadFieldValue(const nlohmann::json& v, std::string& out, const FieldReader& r) {
    if (!v.is_string()) {
        return r.Expected("a string", v);
    }
    out = v.get<std::string>();
    return true;
}

bool ReadFieldValue(const nlohmann::json& v, Vec2& out, const FieldReader& r) {
    // Starting from the current values lets a wrong array size or a bad element leave the affected
    // coordinates as they were.
    float xy[2] = {out.x, out.y};
    const bool ok = ReadFloats(v, xy, 2, 2, "an array of 2 numbers", r);
    out = Vec2(xy[0], xy[1]);
    return ok;
}

bool ReadFieldValue(const nlohmann::json& v, Vec3& out, const FieldReader& r) {
    // [x, y] leaves z at 0: most placements in a side view are flat.
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    const bool ok = ReadFloats(v, xyz, 2, 3, "an array of 2 or 3 numbers", r);
    out = Vec3(xyz[0], xyz[1], xyz[2]);
    return ok;
}

bool ReadFieldValue(const nlohmann::json& v, Color& out, const FieldReader& r) {
    constexpr std::string_view kWhat = "an array of 3 or 4 numbers or a \"#RRGGBB[AA]\" string";
    if (v.is_string()) {
        return ParseHexColor(v.get_ref<const std::string&>(), out) || r.Expected(kWhat, v);
    }
    float rgba[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const bool ok = ReadFloats(v, rgba, 3, 4, kWhat, r);
    out = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
    return ok;
}

bool ReadFieldValue(const nlohmann::json& v, std::vector<bool>& out, const FieldReader& r) {
    out.clear();
    if (!v.is_array()) {
        return r.Expected("an array", v);
    }
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
        // vector<bool> has no real bool elements to bind a reference to, hence the local. A bad
        // element is stored as false, which keeps the indexes in line with the JSON array.
        bool element = false;
        ok = ReadFieldValue(v[i], element, r.At(i)) && ok;
        out.push_back(element);
    }
    return ok;
}

nlohmann::json WriteFieldValue(bool v, const FieldWriter&) {
    return v;
}

nlohmann::json WriteFieldValue(float v, const FieldWriter&) {
    return v;
}

nlohmann::json WriteFieldValue(const std::string& v, const FieldWriter&) {
    return v;
}

nlohmann::json WriteFieldValue(const Vec2& v, const FieldWriter&) {
    return {v.x, v.y};
}

nlohmann::json WriteFieldValue(const Vec3& v, const FieldWriter&) {
    return {v.x, v.y, v.z};
}

// A color read from a hex string is written back as four numbers, "#FF0000" as 1, 0, 0, 1.
nlohmann::json WriteFieldValue(const Color& v, const FieldWriter&) {
    return {v.r, v.g, v.b, v.a};
}

}  // namespace engine
