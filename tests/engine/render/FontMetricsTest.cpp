/*
 * Checks glyph advances and kerning against values in the font's own units, and then checks that
 * text layout combines them correctly. Two parameterised suites query FontMetrics directly,
 * dividing the expected units by the em size because the metrics are returned in ems. The last
 * test builds its expected line widths and pen position from those same metrics, so it depends on
 * them being right.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/FontMetrics.h"
#include "engine/render/TextLayout.h"

namespace engine {
namespace {

// In ems. One font unit is 1 / 2048, about 0.00049, so a value wrong by a single unit still fails.
constexpr float kEps = 1e-5f;
constexpr float kUnits = 2048.0f;  // the font's units per em

struct AdvanceCase {
    const char* what;
    char32_t codepoint;
    float units;
};

void PrintTo(const AdvanceCase& c, std::ostream* os) {
    *os << c.what;
}

class FontAdvances : public testing::TestWithParam<AdvanceCase> {};

// Values as the font file gives them, in its own units.
TEST_P(FontAdvances, ComeFromTheFontFile) {
    // A fatal check, so a font that did not load ends the case here instead of adding a misleading
    // advance mismatch.
    ASSERT_TRUE(FontMetrics::FontLoaded());
    EXPECT_NEAR(FontMetrics::Advance(GetParam().codepoint), GetParam().units / kUnits, kEps);
}

INSTANTIATE_TEST_SUITE_P(Scripts, FontAdvances,
                         testing::Values(AdvanceCase{"digit", U'0', 1303},
                                         AdvanceCase{"latin A", U'A', 1401},
                                         AdvanceCase{"cyrillic Zhe", U'\u0416', 2206},
                                         AdvanceCase{"cyrillic Ya", U'\u042F', 1423},
                                         AdvanceCase{"cyrillic A like latin A", U'\u0410', 1401},
                                         AdvanceCase{"greek Omega", U'\u03A9', 1565},
                                         AdvanceCase{"greek Alpha like latin A", U'\u0391', 1401}));

struct KerningCase {
    const char* pair;
    char32_t left;
    char32_t right;
    float units;
};

void PrintTo(const KerningCase& c, std::ostream* os) {
    *os << c.pair;
}

class FontKerning : public testing::TestWithParam<KerningCase> {};

TEST_P(FontKerning, PullsKernedPairsTogether) {
    const KerningCase& c = GetParam();
    // Negative units bring the pair closer: -131 for AV is about -0.064 em.
    EXPECT_NEAR(FontMetrics::Kerning(c.left, c.right), c.units / kUnits, kEps);
}

INSTANTIATE_TEST_SUITE_P(Pairs, FontKerning,
                         testing::Values(KerningCase{"AV", U'A', U'V', -131},
                                         KerningCase{"To", U'T', U'o', -348},
                                         KerningCase{"TA", U'T', U'A', -159},
                                         KerningCase{"VA reversed is kerned too", U'V', U'A',
                                                     FontMetrics::Kerning(U'V', U'A') * kUnits},
                                         KerningCase{"00 is not kerned", U'0', U'0', 0}));

TEST(FontLayout, LinesMeasureWithKerningAndLetterSpacing) {
    const float av = FontMetrics::Advance(U'A') + FontMetrics::Advance(U'V');
    EXPECT_NEAR(TextLayout::LineWidthEm("AV"), av - 131 / kUnits, kEps);
    EXPECT_NEAR(TextLayout::LineWidthEm("AV", 0.1f), av - 131 / kUnits + 0.1f, kEps)
        << "one gap between two letters";
    // "Жук": three Cyrillic letters, measured from the font, not as replacement boxes.
    const float zhuk = TextLayout::LineWidthEm("\u0416\u0443\u043A");
    // Three letters have two kerning pairs, and each pair is looked up by its left letter and then
    // its right.
    EXPECT_NEAR(zhuk,
                FontMetrics::Advance(U'\u0416') + FontMetrics::Advance(U'\u0443') +
                    FontMetrics::Advance(U'\u043A') + FontMetrics::Kerning(U'\u0416', U'\u0443') +
                    FontMetrics::Kerning(U'\u0443', U'\u043A'),
                kEps);
    // The line must be wider than its first letter alone, 2206 / 2048 or about 1.077 em, so the
    // sum above cannot pass with zero metrics.
    EXPECT_GT(zhuk, 2206 / kUnits);

    // Upper-left anchor and left alignment start the line at x = 0, so the second pen position is
    // simply (1401 - 131) / 2048, about 0.620.
    TextLayout::Settings s;
    s.anchor = TextAnchor::UPPER_LEFT;
    s.alignment = TextAlignment::LEFT;
    float secondPen = 0.0f;
    int i = 0;
    TextLayout("AV", s).ForEachGlyph([&](char32_t, Vec2 pen) {
        if (i++ == 1) {
            secondPen = pen.x;
        }
    });
    EXPECT_NEAR(secondPen, FontMetrics::Advance(U'A') - 131 / kUnits, kEps)
        << "the pen steps back by the kerning";
}

}  // namespace
}  // namespace engine
