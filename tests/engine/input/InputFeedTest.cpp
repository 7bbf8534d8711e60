#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"

using engine::Vec2;

// The front end reports picture pixels from the top-left; the game reads touches from the
// bottom-left with y up, and every pointer (the mouse too) is a finger.
TEST(InputFeed, PointersBecomeTouchesCountedFromTheBottomEdge) {
    engine::Input input;
    engine::InputFeed feed(input, 720.0f);
    EXPECT_TRUE(input.TouchSupported());
    feed.OnPointerDown(0, Vec2{100, 20});
    input.Advance();
    ASSERT_EQ(input.TouchCount(), 1u);
    EXPECT_EQ(input.TouchAt(0).fingerId, 0);
    EXPECT_EQ(input.TouchAt(0).position, (Vec2{100, 700}));
    feed.OnPointerMove(0, Vec2{110, 720});
    input.Advance();
    EXPECT_EQ(input.TouchAt(0).position, (Vec2{110, 0}));
    feed.OnPointerUp(0, Vec2{110, 720});
    input.Advance();
    input.Advance();
    EXPECT_EQ(input.TouchCount(), 0u);
}

TEST(InputFeed, KeysAndQuitPassThrough) {
    engine::Input input;
    engine::InputFeed feed(input, 100.0f);
    feed.OnKeyDown(engine::Key::ESCAPE);
    input.Advance();
    EXPECT_TRUE(input.KeyPressed(engine::Key::ESCAPE));
    EXPECT_FALSE(feed.QuitRequested());
    feed.OnQuit();
    EXPECT_TRUE(feed.QuitRequested());
}
