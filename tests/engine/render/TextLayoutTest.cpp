/*
 * Checks text layout as plain arithmetic on the font's measures, then a text drawable in a world.
 * Expected boxes and pen positions are written as multiples of the digit advance and the line
 * height, so they do not depend on the font's actual numbers. Tables drive the anchor, alignment
 * and UTF-8 tests, with the expected result stored in each case. The last test ties the layout to
 * the scene: bounds follow the sizes and the node, and empty text leaves no draw item.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/render/FontMetrics.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextDrawable.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/World.h"

namespace {

using engine::TextAlignment;
using engine::TextAnchor;
using engine::TextLayout;
using engine::Vec2;

constexpr float kEps = 1e-5f;
// Digits share one advance in the game font.
const float kDigit = engine::FontMetrics::Advance(U'0');
const float kLine = engine::FontMetrics::LineHeight();

// Em size and line spacing keep their defaults, and the expected values given in em rely on that.
TextLayout::Settings With(TextAnchor anchor, TextAlignment alignment = TextAlignment::CENTER) {
    TextLayout::Settings s;
    s.anchor = anchor;
    s.alignment = alignment;
    return s;
}

struct AnchorCase {
    TextAnchor anchor;
    Vec2 min;  // box corner of "00" (2 digits wide, one line high), in em
};

// Names the case in test output.
void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << "anchor " << static_cast<int>(c.anchor);
}

class TextAnchors : public testing::TestWithParam<AnchorCase> {};

TEST_P(TextAnchors, PutTheNamedBoxPointOnTheNode) {
    const TextLayout layout("00", With(GetParam().anchor));
    EXPECT_NEAR(layout.Box().min.x, GetParam().min.x, kEps);
    EXPECT_NEAR(layout.Box().min.y, GetParam().min.y, kEps);
    EXPECT_NEAR(layout.Box().Size().x, 2 * kDigit, kEps);
    EXPECT_NEAR(layout.Box().Size().y, kLine, kEps);
}

// The y axis points up and the anchor sits at the origin. An upper anchor therefore puts the box
// below it, with its lower edge at -kLine, while a lower anchor starts the box at 0. For the
// middle, half of the two-digit width lies on either side, so the left edge is at -kDigit.
INSTANTIATE_TEST_SUITE_P(Cases, TextAnchors,
                         testing::Values(AnchorCase{TextAnchor::UPPER_LEFT, {0, -kLine}},
                                         AnchorCase{TextAnchor::MIDDLE_CENTER,
                                                    {-kDigit, -kLine / 2}},
                                         AnchorCase{TextAnchor::LOWER_RIGHT, {-2 * kDigit, 0}},
                                         AnchorCase{TextAnchor::UPPER_RIGHT, {-2 * kDigit, -kLine}},
                                         AnchorCase{TextAnchor::LOWER_LEFT, {0, 0}}));

// Left ends of each glyph's pen position, per line.
std::vector<Vec2> Pens(const TextLayout& layout) {
    std::vector<Vec2> pens;
    // Line breaks get no pen, so "0000\n00" gives 6 positions, and index 4 is the first glyph of
    // the second line.
    layout.ForEachGlyph([&](char32_t, Vec2 pen) { pens.push_back(pen); });
    return pens;
}

struct AlignCase {
    TextAlignment alignment;
    float secondLineStart;  // "0000\n00" anchored upper left: where "00" begins, in em
};

// Names the case in test output.
void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << "alignment " << static_cast<int>(c.alignment);
}

class TextAlignments : public testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignments, PlaceShortLinesInsideTheBox) {
    const TextLayout layout("0000\n00", With(TextAnchor::UPPER_LEFT, GetParam().alignment));
    const std::vector<Vec2> pens = Pens(layout);
    ASSERT_EQ(pens.size(), 6u);
    EXPECT_NEAR(pens[0].x, 0.0f, kEps);  // the longest line fills the box
    EXPECT_NEAR(pens[4].x, GetParam().secondLineStart, kEps);
    EXPECT_NEAR(pens[5].x - pens[4].x, kDigit, kEps);
    EXPECT_NEAR(pens[0].y - pens[4].y, kLine, kEps) << "one line down";
    EXPECT_NEAR(pens[0].y, -engine::FontMetrics::Ascent(), kEps) << "baseline below the top";
}

// The box is four digits wide and the short line two, which leaves two digits free. LEFT puts none
// of that before the line, CENTER half of it (one digit) and RIGHT all of it.
INSTANTIATE_TEST_SUITE_P(Cases, TextAlignments,
                         testing::Values(AlignCase{TextAlignment::LEFT, 0.0f},
                                         AlignCase{TextAlignment::CENTER, kDigit},
                                         AlignCase{TextAlignment::RIGHT, 2 * kDigit}));

TEST(TextLayout, LinesSpacingEmptyLinesAndEmptyText) {
    TextLayout::Settings s = With(TextAnchor::UPPER_LEFT);
    s.emSize = 0.5f;
    s.lineSpacing = 2.0f;
    // The empty middle line counts towards the height but has no glyph, so three lines give two
    // pens. The height is 1 + 2 * 2 = 5 line heights, halved by the em size.
    const TextLayout layout("0\n\n0", s);
    EXPECT_EQ(layout.LineCount(), 3u);
    // First line full height, then two steps of two line heights.
    EXPECT_NEAR(layout.Box().Size().y, 0.5f * kLine * 5, kEps);
    EXPECT_NEAR(layout.Box().Size().x, 0.5f * kDigit, kEps);
    EXPECT_EQ(Pens(layout).size(), 2u);

    const TextLayout empty("", s);
    EXPECT_TRUE(empty.Box().IsEmpty());
    EXPECT_TRUE(Pens(empty).empty());
}

struct Utf8Case {
    const char* what;
    std::string bytes;
    std::u32string expected;
};

// Names the case in test output.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.what;
}

class Utf8Decoding : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, YieldsCodePointsOrReplacements) {
    std::u32string decoded;
    const std::string& bytes = GetParam().bytes;
    // The loop has no step of its own: NextCodepoint moves pos forward. It must use up at least
    // one byte per call, on broken input too, or this would never end.
    for (size_t pos = 0; pos < bytes.size();) {
        decoded.push_back(TextLayout::NextCodepoint(bytes, pos));
    }
    EXPECT_EQ(decoded, GetParam().expected) << GetParam().what;
}

// The literals are split before "A" because it is a hex digit and would otherwise be read as part
// of the escape. In the cut-short case, E2 82 opens a three-byte sequence that "A" cannot
// continue: both bytes become one replacement character, and "A" is decoded on its own.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decoding,
                         testing::Values(Utf8Case{"ascii", "A1", U"A1"},
                                         Utf8Case{"two bytes", "\xC3\xA9", U"\u00E9"},
                                         Utf8Case{"three bytes", "\xE2\x82\xAC!", U"\u20AC!"},
                                         Utf8Case{"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                                         Utf8Case{"stray continuation",
                                                  "\x80"
                                                  "A",
                                                  U"\uFFFDA"},
                                         Utf8Case{"cut short keeps the next character",
                                                  "\xE2\x82"
                                                  "A",
                                                  U"\uFFFDA"},
                                         Utf8Case{"cut at the end", "A\xC3", U"A\uFFFD"}));

TEST(TextDrawable, BoundsScaleWithFontAndCharacterSizeAndFollowTheNode) {
    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render(world, &backend);
    engine::SceneObject* object = world.CreateObject("label");
    object->SetLocalPosition({3, 4, 0});
    auto* text = object->AddComponent<engine::TextDrawable>();
    text->SetText("12");
    text->SetFontSize(40);
    text->SetCharacterSize(0.01f);  // one em = 0.4 world units
    // Read before the first step, so the bounds must follow from the settings without a frame
    // having run.
    const engine::Bounds2 b = text->WorldBounds();
    // Two digits at 0.4 units per em make 0.8 advances. No anchor was set, and the default one
    // centres the box on the node.
    EXPECT_NEAR(b.Size().x, 0.8f * kDigit, kEps);
    EXPECT_NEAR(b.Size().y, 0.4f * kLine, kEps);
    EXPECT_NEAR(b.Center().x, 3.0f, kEps);
    EXPECT_NEAR(b.Center().y, 4.0f, kEps);

    world.Step();
    ASSERT_EQ(backend.LastList().Size(), 1u);
    EXPECT_EQ(backend.LastList().At(0).kind, engine::DrawItem::Kind::TEXT);
    // Emptied text must drop out of the draw list altogether, not stay as an item without glyphs.
    text->SetText("");
    world.Step();
    EXPECT_EQ(backend.LastList().Size(), 0u);
}

}  // namespace
