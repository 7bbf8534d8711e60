/*
 * Checks how presses travel from injected touches to buttons, a scrollbar or the world behind
 * them. Touches are put into the input state, and nothing reacts until the next world step
 * delivers them, so the tests step between a press and its release. A press over the interface
 * goes to the topmost active rectangle; one that misses it goes to the object named by the world
 * picker, whose click count shows whether a press leaked through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/WorldClickHandler.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScrollbar.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

class WorldClicks : public Component, public WorldClickHandler {
public:
    int clicks = 0;
    void OnWorldClick(const PointerEvent&) override { ++clicks; }
};

// A canvas over a world object that is clickable everywhere; presses come as fingers.
class UIPointer : public testing::Test {
protected:
    World world;
    NullRenderBackend backend;
    RenderSystem render{world, &backend};
    UISystem ui{world, render};
    InputSystem input{world};
    SceneObject* root = world.CreateObject("Canvas");
    SceneObject* ground = world.CreateObject("Ground");
    WorldClicks* groundClicks = ground->AddComponent<WorldClicks>();

    UIPointer() {
        root->AddComponent<UICanvas>();
        // Answers with the ground for every position, so a count of zero means the interface kept
        // the press, not that the picker missed.
        input.Pointers().SetWorldPicker([this](Vec2) { return ground; });
    }

    // A rectangle at (x, y) sized w x h, bottom-left pivot, under parent or the canvas.
    SceneObject* Rect(const char* name, Vec2 at, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent ? parent : root);
        auto* r = o->AddComponent<UIRect>();
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(at);
        return o;
    }
    UIButton* Button(const char* name, Vec2 at, std::vector<std::string>& log,
                     SceneObject* parent = nullptr) {
        SceneObject* o = Rect(name, at, {100, 100}, parent);
        o->AddComponent<UIImage>();
        auto* b = o->AddComponent<UIButton>();
        // Bound last, once the image and the button are both attached; the scrollbar test keeps
        // the same order.
        o->FindComponent<UIRect>()->BindTriggers();
        // The listener writes to the caller's log by reference, so that log must outlive the
        // clicks. The name is kept as a pointer, which the string literals passed by the tests
        // allow.
        b->AddClickListener([&log, name] { log.push_back(name); });
        return b;
    }
    // Press and release go into separate frames, and they may differ in position so that a test
    // can let go somewhere else.
    void Tap(int32_t finger, Vec2 down, Vec2 up) {
        input.State().InjectTouchDown(finger, down);
        world.Step();
        input.State().InjectTouchUp(finger, up);
        world.Step();
    }
};

TEST_F(UIPointer, AButtonClicksOnReleaseOverItOnly) {
    std::vector<std::string> log;
    UIButton* b = Button("Cast", {100, 100}, log);
    input.State().InjectTouchDown(1, {150, 150});
    world.Step();
    EXPECT_TRUE(b->IsPressed());
    EXPECT_TRUE(log.empty()) << "nothing on press";
    EXPECT_EQ(b->Owner()->FindComponent<UIImage>()->GetColor(), b->LookColor());
    // The finger has moved 10 units but is still inside the button, which spans 100 to 200 on both
    // axes, so this counts as a click.
    input.State().InjectTouchUp(1, {160, 150});
    world.Step();
    EXPECT_EQ(log, std::vector<std::string>{"Cast"});
    EXPECT_FALSE(b->IsPressed());

    Tap(1, {150, 150}, {400, 400});
    EXPECT_EQ(log.size(), 1u) << "released away from the button: no click";

    input.State().InjectTouchDown(2, {150, 150});
    world.Step();
    input.State().InjectTouchCancel(2);
    world.Step();
    EXPECT_EQ(log.size(), 1u) << "a cancelled press never clicks";
    EXPECT_FALSE(b->IsPressed()) << "but lets go";
}

TEST_F(UIPointer, ADisabledButtonIgnoresPressesAndShowsItsDisabledLook) {
    std::vector<std::string> log;
    UIButton* b = Button("Jump", {100, 100}, log);
    b->SetInteractable(false);
    Tap(1, {150, 150}, {150, 150});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(b->Owner()->FindComponent<UIImage>()->GetColor(), b->LookColor());
    EXPECT_EQ(groundClicks->clicks, 0) << "the button still covers the world";

    // Here the press starts on a working button, so the missing click shows that the state at
    // release counts too, not just the one at press.
    b->SetInteractable(true);
    input.State().InjectTouchDown(1, {150, 150});
    world.Step();
    b->SetInteractable(false);  // turned off while held
    input.State().InjectTouchUp(1, {150, 150});
    world.Step();
    EXPECT_TRUE(log.empty());
}

// The buttons overlap from 150 to 200 on both axes. The point (175, 175) lies in both and goes to
// the later one, (120, 120) lies in the first alone, and (600, 600) misses both and reaches the
// ground.
TEST_F(UIPointer, TheTopmostRectangleTakesThePressAndTheWorldNeverHearsIt) {
    std::vector<std::string> log;
    Button("Under", {100, 100}, log);
    Button("Over", {150, 150}, log);  // later sibling: drawn over, and hit first
    world.Step();                     // one drawn frame settles the orders
    Tap(1, {175, 175}, {175, 175});
    Tap(2, {120, 120}, {120, 120});
    EXPECT_EQ(log, (std::vector<std::string>{"Over", "Under"}));
    EXPECT_EQ(groundClicks->clicks, 0);

    Tap(3, {600, 600}, {600, 600});
    EXPECT_EQ(groundClicks->clicks, 1) << "outside the interface the world is clicked";

    root->FindChild("Over")->SetActive(false);
    Tap(1, {175, 175}, {175, 175});
    EXPECT_EQ(log.back(), "Under") << "a hidden rectangle takes nothing";
}

// Each finger holds its own button, and the releases come in the opposite order to the presses, so
// neither press may replace or end the other.
TEST_F(UIPointer, TwoFingersPressTwoButtonsAtOnce) {
    std::vector<std::string> log;
    Button("Left", {100, 100}, log);
    Button("Right", {400, 100}, log);
    input.State().InjectTouchDown(1, {150, 150});
    input.State().InjectTouchDown(2, {450, 150});
    world.Step();
    input.State().InjectTouchUp(2, {450, 150});
    input.State().InjectTouchUp(1, {150, 150});
    world.Step();
    EXPECT_EQ(log.size(), 2u);
}

// The bar spans x = 100 to 500 and a handle of 0.25 is 100 wide, which leaves 300 of travel for
// its centre, starting at 150. A press at 300 gives (300 - 150) / 300 = 0.5. A move to 900 would
// give 2.5 and is held at 1, with the handle at 400 to 500.
TEST_F(UIPointer, AScrollbarFollowsThePointerAndPlacesItsHandle) {
    SceneObject* bar = Rect("Scroll", {100, 100}, {400, 40});
    auto* scroll = bar->AddComponent<UIScrollbar>();
    // No call here hands this child to the scrollbar, yet the checks below expect the bar to place
    // it.
    SceneObject* handle = world.CreateObject("Handle", bar);
    handle->AddComponent<UIRect>();
    scroll->SetHandleSize(0.25f);
    bar->FindComponent<UIRect>()->BindTriggers();
    std::vector<float> heard;
    scroll->AddValueListener([&heard](float v) { heard.push_back(v); });

    input.State().InjectTouchDown(1, {100 + 50 + 150, 120});  // handle centre at 1/2 of travel
    world.Step();
    EXPECT_NEAR(scroll->Value(), 0.5f, 1e-4f);
    input.State().InjectTouchMove(1, {900, 120});
    world.Step();
    EXPECT_EQ(scroll->Value(), 1.0f) << "held at the end";
    const Bounds2 h = handle->FindComponent<UIRect>()->CanvasRect();
    EXPECT_NEAR(h.min.x, 400.0f, 1e-3f);
    EXPECT_NEAR(h.max.x, 500.0f, 1e-3f);
    EXPECT_EQ(heard.size(), 2u);
    scroll->SetValue(1.0f);
    EXPECT_EQ(heard.size(), 2u) << "no change, nothing told";
}

}  // namespace
}  // namespace engine
