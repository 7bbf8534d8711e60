/*
 * Builds the location part of load messages from a file name and a JSON pointer. Each At call
 * returns a new site one step deeper and leaves the current one unchanged, so one site can serve
 * many members. Message puts the location before a reason, and Describe supplies the wording for a
 * value that did not fit.
 */
#include "engine/data/JsonSite.h"

#include <fmt/format.h>

#include "engine/data/JsonText.h"

namespace engine {

JsonSite JsonSite::At(std::string_view key) const {
    // JSON pointer escaping: "~" becomes "~0" and "/" becomes "~1".
    std::string pointer = pointer_ + "/";
    // Going character by character keeps an added "~" from being escaped again: the key "a/b~c" at
    // the root gives "/a~1b~0c".
    for (char c : key) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
    return JsonSite(file_, std::move(pointer));
}

JsonSite JsonSite::At(size_t index) const {
    return JsonSite(file_, fmt::format("{0}/{1}", pointer_, index));
}

std::string JsonSite::Message(std::string_view reason) const {
    if (pointer_.empty()) {
        return fmt::format("{0}: \"\": {1}", file_, reason);
    }
    return fmt::format("{0}: {1}: {2}", file_, JsonText::Escape(pointer_), reason);
}

std::string JsonSite::Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            if (value.empty()) {
                return "an empty array";
            }
            return value.size() == 1 ? "an array of 1 value"
                                     : fmt::format("an array of {0} values", value.size());
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return value.dump();  // numbers are shown as they are
    }
}

}  // namespace engine
