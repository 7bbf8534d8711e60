/*
 * Builds time stamps and readable type names as plain strings. The clock is read in one function
 * and formatted in another, so the format can be used with a given time. Type names come from the
 * C++ ABI's demangler, and the table of short names is filled through the same function.
 */
#include "game/core/StringUtils.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/math/Vec3.h"

namespace game {

const std::unordered_map<std::string, std::string>& StringUtils::fullTypeNameTable() {
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const std::unordered_map<std::string, std::string> table = {
        {"Vector3", FullTypeName(typeid(engine::Vec3))},
        {"bool", FullTypeName(typeid(bool))},
        {"Boolean", FullTypeName(typeid(bool))},
        {"byte", FullTypeName(typeid(uint8_t))},
        {"Byte", FullTypeName(typeid(uint8_t))},
        {"char", FullTypeName(typeid(char))},
        {"Char", FullTypeName(typeid(char))},
        {"int", FullTypeName(typeid(int32_t))},
        {"Int32", FullTypeName(typeid(int32_t))},
        {"float", FullTypeName(typeid(float))},
        {"Single", FullTypeName(typeid(float))},
        {"double", FullTypeName(typeid(double))},
        {"Double", FullTypeName(typeid(double))},
    };
    return table;
}

std::string StringUtils::getCurrentTimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds, so the two parts belong to one moment.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    return FormatTimeStamp(local, static_cast<int>(millis));
}

std::string StringUtils::FormatTimeStamp(const std::tm& local, int milliseconds) {
    std::string text =
        fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", local.tm_year + 1900, local.tm_mon + 1,
                    local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // Zero or an out-of-range value leaves the 14 digits without a fraction.
    if (milliseconds <= 0 || milliseconds > 999) {
        return text;
    }
    // Padding comes before trimming to keep the place value: 5 gives "005", 120 gives "12", 500
    // gives "5". The value is at least 1 here, so a non-zero digit stops the loop.
    std::string fraction = fmt::format("{:03}", milliseconds);
    while (fraction.back() == '0') {
        fraction.pop_back();
    }
    return text + fraction;
}

std::string StringUtils::FullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as the deleter. When it fails, the
    // raw name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace game
