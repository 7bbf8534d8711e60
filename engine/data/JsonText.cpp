/*
 * Makes text fit a one-line message by decoding it as UTF-8 and escaping what could break the
 * line. Escape walks the text with DecodeUtf8, whose result tells it how many bytes to copy, and
 * hands control characters to AppendEscaped. Quote adds the surrounding quotes to the same result.
 */
#include "engine/data/JsonText.h"

#include <cstdint>

#include <fmt/format.h>

namespace engine {

namespace {

// The length of the UTF-8 sequence starting at text[i] and the code point it encodes; 0 when the
// bytes there are no valid UTF-8 (stray continuation, overlong form, surrogate, cut short).
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& code) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length = 0;
    char32_t min = 0;
    // The lead byte gives the length and the top bits; min is the smallest code point that needs
    // that length. Bytes C3 A9 give 3, then 3 << 6 | 0x29 = 0xE9. Bytes C0 AF give 0x2F, which is
    // below 0x80 and so refused as overlong.
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Comes before the loop, which would otherwise read past the view when a sequence is cut short
    // at the end.
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < min || code > 0x10FFFF || surrogate ? 0 : length;
}

// Characters that break a line or steer a terminal: C0 and C1 controls, DEL, U+2028, U+2029.
bool IsControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

void AppendEscaped(std::string& out, char32_t code) {
    switch (code) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        default:
            // Four digits are enough, because IsControl accepts nothing above U+2029.
            out += fmt::format("\\u{0:04x}", static_cast<uint32_t>(code));
            return;
    }
}

}  // namespace

std::string JsonText::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const size_t length = DecodeUtf8(text, i, code);
        if (length == 0) {
            // Only one byte is skipped, so valid text right after a bad byte is still decoded and
            // kept.
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (IsControl(code)) {
            AppendEscaped(out, code);
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

std::string JsonText::Quote(std::string_view text) {
    return '"' + Escape(text) + '"';
}

}  // namespace engine
