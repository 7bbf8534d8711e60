/*
 * Injects pointer and touch input into an InputSystem, steps the world frame by frame, and checks
 * which events reach PointerTrigger components and world click handlers. Handlers write formatted
 * lines into one log shared by the fixture, so the tests check the order of events as well as
 * their contents. A test injects input, calls Frame so that it is delivered, then compares TakeLog
 * with the expected lines. WorldClickTest builds on the same fixture and adds two clickable
 * objects and a picker that chooses between them by position.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/PointerTrigger.h"
#include "engine/input/WorldClickHandler.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Records the clicks its object receives.
class ClickProbe : public Component, public WorldClickHandler {
public:
    // Must point at a log before the first click arrives, since OnWorldClick dereferences it
    // unchecked. WorldClickTest::SetUp sets it right after adding the component.
    std::vector<std::string>* log = nullptr;
    void OnWorldClick(const PointerEvent& e) override {
        log->push_back(fmt::format("{0} click {1}", Owner()->Name(), e.pointerId));
    }
};

// A world with an input system and a log that triggers and click handlers write into.
class PointerTriggerTest : public ::testing::Test {
protected:
    // Declared before `input`, whose constructor takes the world. Members are destroyed in reverse
    // order, so the input system also goes first at the end.
    World world;
    InputSystem input{world};
    std::vector<std::string> log;

    Input& In() { return input.State(); }
    void Frame() { world.Step(); }

    // A trigger over the square [x0, x0 + 100] x [y0, y0 + 100] that logs every event type.
    PointerTrigger* MakeTrigger(const char* name, float x0, float y0, int order = 0) {
        // `name` is captured below as a bare pointer, so it must outlive the trigger. The callers
        // pass string literals.
        auto* t = world.CreateObject(name)->AddComponent<PointerTrigger>();
        t->SetScreenRect({x0, y0}, {x0 + 100, y0 + 100});
        t->SetOrder(order);
        // Indexed by the numeric value of PointerEventType, so the labels must stay in the order
        // of that enum. A value added or moved there would mislabel the log lines.
        const char* kinds[] = {"down", "drag", "up", "click"};
        for (int k = 0; k < 4; ++k) {
            t->AddEntry(static_cast<PointerEventType>(k),
                        [this, name, kind = kinds[k]](const PointerEvent& e) {
                            log.push_back(fmt::format(
                                "{0} {1} {2} ({3},{4}) from ({5},{6}) by ({7},{8})", name, kind,
                                e.pointerId, e.position.x, e.position.y, e.pressPosition.x,
                                e.pressPosition.y, e.delta.x, e.delta.y));
                        });
        }
        return t;
    }

    // Leaves the log empty, so a second check in the same test sees just the events that came
    // after the first.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
};

TEST_F(PointerTriggerTest, PressInsideGetsDownDragsAndUpWherever) {
    MakeTrigger("Stick", 0, 0);
    In().InjectPointerDown({50, 50});
    Frame();
    // Two units from the press gives no event, but the position is still noted. The drag to x = 60
    // therefore reports a delta of 60 - 52 = 8, not the 10 units since the press.
    In().InjectPointerMove({52, 50});  // within the drag threshold
    Frame();
    In().InjectPointerMove({60, 50});
    Frame();
    In().InjectPointerMove({300, 50});  // outside the rectangle: still this press's drag
    Frame();
    // The release point differs from the last position, so the missing step (0,10) arrives as a
    // drag before the up, whose own delta is zero. No click follows, because the release is
    // outside the square.
    In().InjectPointerUp({300, 60});
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Stick down -1 (50,50) from (50,50) by (0,0)",
                             "Stick drag -1 (60,50) from (50,50) by (8,0)",
                             "Stick drag -1 (300,50) from (50,50) by (240,0)",
                             "Stick drag -1 (300,60) from (50,50) by (0,10)",
                             "Stick up -1 (300,60) from (50,50) by (0,0)",
                         }));

    In().InjectPointerDown({150, 50});  // a press outside reaches nobody
    // Sliding into the square with the button held must not capture the press. The trigger is
    // chosen where the press began.
    In().InjectPointerMove({60, 50});
    Frame();
    In().InjectPointerUp({60, 50});
    Frame();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PointerTriggerTest, ReleaseInsideClicksAndEntriesRunInOrder) {
    auto* t = MakeTrigger("Button", 0, 0);
    t->AddEntry(PointerEventType::DOWN,
                [this](const PointerEvent&) { log.push_back("second down"); });
    // Press and release are both queued before the first frame, and two frames are stepped before
    // the log is read. The 10 unit move between them shows up as a drag, and the click still comes
    // because the release is inside the square.
    In().InjectPointerDown({10, 10});
    In().InjectPointerUp({20, 20});
    Frame();
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Button down -1 (10,10) from (10,10) by (0,0)",
                             "second down",
                             "Button drag -1 (20,20) from (10,10) by (10,10)",
                             "Button up -1 (20,20) from (10,10) by (0,0)",
                             "Button click -1 (20,20) from (10,10) by (0,0)",
                         }));
}

TEST_F(PointerTriggerTest, TopmostTriggerTakesThePress) {
    MakeTrigger("Low", 0, 0, 0);
    MakeTrigger("High", 50, 50, 5);
    MakeTrigger("Later", 50, 50, 5);  // same order, enabled later: drawn on top
    // All three squares contain this point. Order 5 beats order 0, and the tie between the two
    // triggers of order 5 goes to the later one.
    In().InjectPointerDown({60, 60});
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Later down -1 (60,60) from (60,60) by (0,0)",
                         }));
    // The pointer is still held here, yet the finger finds its own trigger. Events carry the
    // finger's id, while the pointer's carry -1.
    In().InjectTouchDown(4, {10, 10});  // a finger where only the low one is
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Low down 4 (10,10) from (10,10) by (0,0)",
                         }));
}

TEST_F(PointerTriggerTest, FingersArePressesOfTheirOwn) {
    MakeTrigger("Left", 0, 0);
    MakeTrigger("Right", 200, 0);
    In().InjectTouchDown(0, {10, 10});
    In().InjectTouchDown(1, {210, 10});
    Frame();
    // The move is injected before the release, but the expected log has finger 0's up and click
    // ahead of finger 1's drag. The order within a frame does not follow the order of injection
    // across fingers.
    In().InjectTouchMove(1, {230, 10});
    In().InjectTouchUp(0, {10, 10});
    Frame();
    // The finger is still inside the right-hand square at (230,10), so it is the cancel that
    // withholds the click. The up is sent all the same, which lets a handler end its press.
    In().InjectTouchCancel(1);
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Left down 0 (10,10) from (10,10) by (0,0)",
                             "Right down 1 (210,10) from (210,10) by (0,0)",
                             "Left up 0 (10,10) from (10,10) by (0,0)",
                             "Left click 0 (10,10) from (10,10) by (0,0)",
                             "Right drag 1 (230,10) from (210,10) by (20,0)",
                             "Right up 1 (230,10) from (210,10) by (0,0)",  // cancelled: no click
                         }));
}

TEST_F(PointerTriggerTest, DisabledTriggersHearNothing) {
    auto* t = MakeTrigger("Button", 0, 0);
    t->SetEnabled(false);
    In().InjectPointerDown({10, 10});
    Frame();
    // The trigger missed the press, so it must not receive an up or a click for the release
    // either.
    In().InjectPointerUp({10, 10});
    Frame();
    EXPECT_TRUE(TakeLog().empty());

    t->SetEnabled(true);
    In().InjectPointerDown({10, 10});
    Frame();
    t->Owner()->SetActive(false);  // hidden mid-press: the rest of the press is dropped
    In().InjectPointerUp({10, 10});
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Button down -1 (10,10) from (10,10) by (0,0)",
                         }));
}

TEST_F(PointerTriggerTest, HandlersMayClearTheirEntries) {
    auto* t = world.CreateObject("Button")->AddComponent<PointerTrigger>();
    t->SetScreenRect({0, 0}, {10, 10});
    // The handler throws away the list it is being called from and then goes on using its
    // captures. The dispatch must keep the running callable alive and must not walk a stale list.
    // The new UP entry already serves the release of this same press.
    t->AddEntry(PointerEventType::DOWN, [this, t](const PointerEvent&) {
        log.push_back("cleared");
        t->ClearEntries();
        t->AddEntry(PointerEventType::UP, [this](const PointerEvent&) { log.push_back("new up"); });
    });
    In().InjectPointerDown({5, 5});
    Frame();
    In().InjectPointerUp({5, 5});
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"cleared", "new up"}));
}

TEST(PointerTriggerSetup, TriggersEnabledBeforeTheInputSystemArePickedUp) {
    World world;
    auto* t = world.CreateObject("Early")->AddComponent<PointerTrigger>();
    // A hit test function stands in for the rectangle here. The press at (3,4) has length 5 and is
    // taken; the one at (30,4) is about 30.3 from the origin and is missed, which leaves one down.
    t->SetHitTest([](Vec2 p) { return p.Length() < 10.0f; });
    int downs = 0;
    t->AddEntry(PointerEventType::DOWN, [&downs](const PointerEvent&) { ++downs; });
    InputSystem input(world);
    input.State().InjectPointerDown({3, 4});
    world.Step();
    input.State().InjectPointerUp({3, 4});
    input.State().InjectPointerDown({30, 4});
    world.Step();
    EXPECT_EQ(downs, 1);
}

// World clicks: a fixture with two probes and a picker that reports whichever object stands
// under the point (left half: Door, right half: Crate).
class WorldClickTest : public PointerTriggerTest {
protected:
    // These initializers use `world` from the base fixture, which is fully constructed before the
    // members of this class.
    SceneObject* door = world.CreateObject("Door");
    SceneObject* crate = world.CreateObject("Crate");

    void SetUp() override {
        door->AddComponent<ClickProbe>()->log = &log;
        crate->AddComponent<ClickProbe>()->log = &log;
        // The picker looks at x alone and always names one of the two objects, so there is no
        // empty spot in the world to click on.
        input.Pointers().SetWorldPicker([this](Vec2 p) { return p.x < 500 ? door : crate; });
    }
    // Press and release fall into separate frames, as they do for most real clicks.
    void Click(Vec2 down, Vec2 up) {
        In().InjectPointerDown(down);
        Frame();
        In().InjectPointerUp(up);
        Frame();
    }
};

TEST_F(WorldClickTest, PressAndReleaseOverTheSameObjectClickIt) {
    Click({100, 10}, {120, 30});
    Click({100, 10}, {700, 10});  // released over another object
    // The pointer travels 200 units, but Crate is picked at both ends. What counts is the object
    // under press and release, not the distance between them.
    Click({700, 10}, {900, 10});
    In().InjectTouchDown(2, {100, 10});
    Frame();
    In().InjectTouchUp(2, {100, 10});
    Frame();
    In().InjectTouchDown(3, {100, 10});
    Frame();
    In().InjectTouchCancel(3);
    Frame();
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"Door click -1", "Crate click -1", "Door click 2"}));
}

TEST_F(WorldClickTest, InterfaceAboveTheWorldKeepsTheClick) {
    MakeTrigger("Hud", 0, 0);
    // The picker would give Door for this point, so the absence of a Door line shows that the
    // trigger kept the press from the world.
    Click({50, 50}, {50, 50});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Hud down -1 (50,50) from (50,50) by (0,0)",
                             "Hud up -1 (50,50) from (50,50) by (0,0)",
                             "Hud click -1 (50,50) from (50,50) by (0,0)",
                         }));
}

TEST_F(WorldClickTest, InactiveOrDestroyedObjectsAreNotClicked) {
    door->FindComponent<ClickProbe>()->SetEnabled(false);
    Click({100, 10}, {100, 10});
    In().InjectPointerDown({700, 10});
    Frame();
    // The press was made while the crate existed. Its destruction before the release must leave
    // the click without a receiver.
    world.Destroy(crate);
    In().InjectPointerUp({700, 10});
    Frame();
    EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
}  // namespace engine
