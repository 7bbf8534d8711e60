#pragma once

#include <ctime>
#include <string>
#include <typeinfo>
#include <unordered_map>

namespace game {

// Text helpers: time stamps for object names and readable type names for diagnostics.
class StringUtils {
public:
    // Short type names ("int", "Single", "Vector3"...) mapped to the full names of the
    // matching types. Kept for tools; the game itself does not read it.
    static const std::unordered_map<std::string, std::string>& fullTypeNameTable();

    // The local time now as "yyyyMMddHHmmss" followed by up to three millisecond digits with
    // trailing zeros dropped, e.g. "2024030709050012" at 09:05:00.120.
    static std::string getCurrentTimeStamp();
    static std::string FormatTimeStamp(const std::tm& local, int milliseconds);

    // The readable name of a type with its namespaces, e.g. "game::GlobalEventBehaviour".
    static std::string FullTypeName(const std::type_info& type);
};

}  // namespace game
