/*
 * Checks two helpers that sit on the same object as a UI text: one blinks the label, the other
 * widens its letter spacing. The fixture supplies the label on a canvas and a fixed time step, and
 * its tests add a helper and step the world. The letter counting is also tested alone, from a
 * table of lines.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/render/FontMetrics.h"
#include "engine/scene/World.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "game/effects/LetterSpacing.h"
#include "game/effects/TextUIBlinkBehaviour.h"

namespace {

// A label on a canvas, with the helper under test beside it.
class LabelWorld : public testing::Test {
protected:
    engine::World world;
    // Created from world, so world has to stay declared before it.
    engine::SceneObject* label = world.CreateObject("Label");
    engine::UIText* text = nullptr;

    LabelWorld() {
        world.Time().SetFixedStep(0.25f);
        label->AddComponent<engine::UICanvas>();
        label->AddComponent<engine::UIRect>();
        text = label->AddComponent<engine::UIText>();
    }
};

TEST_F(LabelWorld, BlinkFlipsTheLabelOnTheFirstFrameThenEveryIntervalEvenWhenPaused) {
    auto* blink = label->AddComponent<game::TextUIBlinkBehaviour>();
    blink->blinkInterval = 0.5f;
    world.Time().SetTimeScale(0.0f);
    std::vector<bool> shown;
    for (int i = 0; i < 5; ++i) {
        world.Step();
        shown.push_back(text->IsEnabled());
    }
    // With steps of 0.25 and an interval of 0.5 the flips fall on frames 1, 3 and 5, although the
    // time scale is 0.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true, false}));
}

TEST(TextUIBlink, SwitchesItselfOffWithoutALabel) {
    engine::World world;
    auto* blink = world.CreateObject("Bare")->AddComponent<game::TextUIBlinkBehaviour>();
    world.Step();
    EXPECT_FALSE(blink->IsEnabled());
}

TEST_F(LabelWorld, LetterSpacingWidensEachLineByItsShownLetterGaps) {
    text->SetText("2<color=#FFFFFF>/3</color>");
    text->SetFontSize(100);
    const float plain = text->Layout().Box().Size().x;
    auto* spacing = label->AddComponent<game::LetterSpacing>();
    spacing->spacing = 10;  // a tenth of an em between letters
    world.Step();
    // Each gap adds 0.1 * 100 = 10 units, so the line grows by 20.
    EXPECT_NEAR(text->Layout().Box().Size().x - plain, 2 * 0.1f * 100, 1e-3f)
        << "three shown letters, two gaps; the markup takes no room";
    spacing->SetEnabled(false);
    // No step lies between switching off and measuring: the width has to return at once.
    EXPECT_NEAR(text->Layout().Box().Size().x, plain, 1e-3f);
}

struct CountCase {
    const char* line;
    bool useRichText;
    size_t letters;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.line << (c.useRichText ? " rich" : "");
}

class LetterCounts : public testing::TestWithParam<CountCase> {};

TEST_P(LetterCounts, SkipTheSupportedMarkupOnlyWithRichText) {
    EXPECT_EQ(game::LetterSpacing::CountLetters(GetParam().line, GetParam().useRichText),
              GetParam().letters);
}

// Without rich text the tags count as letters: 1 + 15 + 2 + 8 = 26. The u tag is not a supported
// one, so all 8 characters count even with rich text. The Cyrillic word counts as 3 letters, not
// as its bytes.
INSTANTIATE_TEST_SUITE_P(Cases, LetterCounts,
                         testing::Values(CountCase{"2<color=#FFFFFF>/3</color>", true, 3},
                                         CountCase{"2<color=#FFFFFF>/3</color>", false, 26},
                                         CountCase{"<b>Go</b> <size=30>on</size>", true, 5},
                                         CountCase{"\u0416\u0443\u043A", true, 3},
                                         CountCase{"<u>x</u>", true, 8}));

}  // namespace
