#include "engine/render/FontMetrics.h"

#include <cstdint>

namespace engine {

namespace {

// Advance widths of DejaVu Sans in font units (2048 to the em), unhinted, for the printable
// ASCII range and for U+00A0 to U+00FF.
constexpr uint16_t kUnitsPerEm = 2048;
constexpr uint16_t kReplacementAdvance = 2100;
constexpr uint16_t kAscii[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716,
};
constexpr uint16_t kLatin1[96] = {
    651,  821,  1303, 1303, 1303, 1303, 690,  1024, 1024, 2048, 965,  1253, 1716, 739,  2048, 1024,
    1024, 1716, 821,  821,  1024, 1303, 1303, 651,  1024, 821,  965,  1253, 1985, 1985, 1985, 1087,
    1401, 1401, 1401, 1401, 1401, 1401, 1995, 1430, 1294, 1294, 1294, 1294, 604,  604,  604,  604,
    1587, 1532, 1612, 1612, 1612, 1612, 1612, 1716, 1612, 1499, 1499, 1499, 1499, 1251, 1239, 1290,
    1255, 1255, 1255, 1255, 1255, 1255, 2011, 1126, 1260, 1260, 1260, 1260, 569,  569,  569,  569,
    1253, 1298, 1253, 1253, 1253, 1253, 1253, 1716, 1253, 1298, 1298, 1298, 1298, 1212, 1300, 1212,
};

}  // namespace

float FontMetrics::Advance(char32_t codepoint) {
    uint16_t units = kReplacementAdvance;
    if (codepoint >= 0x20 && codepoint <= 0x7E) {
        units = kAscii[codepoint - 0x20];
    } else if (codepoint >= 0xA0 && codepoint <= 0xFF) {
        units = kLatin1[codepoint - 0xA0];
    }
    return static_cast<float>(units) / kUnitsPerEm;
}

}  // namespace engine
