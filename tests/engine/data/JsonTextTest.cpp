/*
 * Checks that JsonText turns any of the listed texts into a JSON string on one line. Each row is
 * quoted and compared exactly, then compared without its outer quotes against Escape, and finally
 * read back with a JSON parser.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"

namespace {

using engine::JsonText;

struct QuoteCase {
    const char* what;
    // A std::string rather than a char pointer, because one row contains a zero byte and passes
    // its length of 4 explicitly; a plain literal would end at the zero.
    std::string text;
    // Includes the surrounding quotes.
    std::string quoted;
};

void PrintTo(const QuoteCase& c, std::ostream* os) {
    *os << c.what;
}

const QuoteCase kCases[] = {
    {"empty", "", R"("")"},
    {"plain", "root", R"("root")"},
    {"quote and backslash", R"(a"b\c)", R"("a\"b\\c")"},
    {"newline and carriage return", "x\ny\r", R"("x\ny\r")"},
    {"tab, backspace, form feed", "\t\b\f", R"("\t\b\f")"},
    {"other C0 controls", std::string("\x01\x1f\0z", 4), R"("\u0001\u001f\u0000z")"},
    {"terminal escape sequence", "\x1b[31mred\x1b[0m", R"("\u001b[31mred\u001b[0m")"},
    {"delete", "a\x7f", R"("a\u007f")"},
    {"C1 control (CSI)", "\xc2\x9bK", R"("\u009bK")"},
    {"line and paragraph separators", "x\xe2\x80\xa8y\xe2\x80\xa9", R"("x\u2028y\u2029")"},
    {"text of other languages", "Zo\xc3\xab \xe6\xbc\xa2 \xf0\x9f\xa7\x9f",
     "\"Zo\xc3\xab \xe6\xbc\xa2 \xf0\x9f\xa7\x9f\""},
    {"stray continuation byte", "a\x9bz", R"("a\ufffdz")"},
    {"sequence cut short", "a\xe6\xbc", R"("a\ufffd\ufffd")"},
    {"overlong slash", "\xc0\xaf", R"("\ufffd\ufffd")"},
    {"encoded surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
};

class Quoting : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(Quoting, WritesOneLineJsonString) {
    const QuoteCase& c = GetParam();
    const std::string quoted = JsonText::Quote(c.text);
    EXPECT_EQ(quoted, c.quoted);
    // Drops the first and last character, the quotes. For the empty text the size is 2, so
    // substr(1, 0) gives an empty string.
    EXPECT_EQ(JsonText::Escape(c.text), c.quoted.substr(1, c.quoted.size() - 2));
    // Nothing below a space is left, and a JSON reader gets the valid text back.
    for (const char ch : quoted) {
        EXPECT_GE(static_cast<unsigned char>(ch), 0x20u) << c.what;
    }
    // The parser throws on text that is not valid JSON, which fails the row as well.
    const std::string back = nlohmann::json::parse(quoted).get<std::string>();
    if (c.quoted.find("\\ufffd") == std::string::npos) {
        EXPECT_EQ(back, c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Quoting, ::testing::ValuesIn(kCases));

}  // namespace
