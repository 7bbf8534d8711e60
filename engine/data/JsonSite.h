#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Where a value sits: the asset file it came from and its JSON pointer inside that file. Every
// load error names both, so a designer can go straight to the faulty value.
class JsonSite {
public:
    JsonSite() = default;
    JsonSite(std::string file, std::string pointer = {})
        : file_(std::move(file)), pointer_(std::move(pointer)) {}

    const std::string& File() const { return file_; }
    const std::string& Pointer() const { return pointer_; }

    // The site of a member or an element of the value here.
    JsonSite At(std::string_view key) const;
    JsonSite At(size_t index) const;

    // "file: /pointer: reason"; the document's root is the empty pointer, written "". Keys in
    // the pointer are escaped as JSON strings are, so the message stays one line.
    std::string Message(std::string_view reason) const;

    // How a value is named in messages: "a string", "an array", "null", or the number itself.
    static std::string Describe(const nlohmann::json& value);

private:
    std::string file_;
    std::string pointer_;
};

}  // namespace engine
