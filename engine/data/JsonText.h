#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text that came from a file or the command line, made safe to put into a one-line message.
// It is written the way JSON writes strings: quotes and backslashes escaped, control characters
// (newlines, tabs, the escape that starts a terminal sequence, the C1 controls, the line and
// paragraph separators) as \n, \t or \u00XX, and bytes that are no UTF-8 as \ufffd. Printable
// text, other languages included, stays as it is.
class JsonText {
public:
    // The text between double quotes: "x\ny".
    static std::string Quote(std::string_view text);
    // The same escapes without the quotes, for text that has a shape of its own (a JSON pointer).
    static std::string Escape(std::string_view text);
};

}  // namespace engine
