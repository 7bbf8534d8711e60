/*
 * Checks forwarders that sit on one object and pass its contacts or clicks to a behaviour on
 * another. The probe on the wall is the target, and the sensor below the wall carries the
 * colliders and the forwarder under test. 3D contacts are reported by hand, 2D contacts come from
 * moving the hero through the physics world, and clicks come from injected pointer input. Each
 * test compares the probe's whole call list, so an extra call fails it as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/World.h"
#include "game/core/BehaviourBase.h"
#include "game/effects/Collider2DTriggerRedirectBehaviour.h"
#include "game/effects/ColliderTriggerRedirectBehaviour.h"
#include "game/effects/ContactSource3D.h"
#include "game/effects/MouseEventRedirectBehaviour.h"

namespace {

using engine::Component;

// The owner behaviour that the forwarders report to; it records each call with the names of
// the objects involved.
class RedirectProbe : public game::BehaviourBase {
public:
    std::vector<std::string> calls;

    void TriggerEnterRedirected(Component* source, Component* other) override {
        Record("enter", source, other);
    }
    void TriggerExitRedirected(Component* source, Component* other) override {
        Record("exit", source, other);
    }
    void TriggerEnter2DRedirected(Component* source, Component* other) override {
        Record("enter2D", source, other);
    }
    void TriggerExit2DRedirected(Component* source, Component* other) override {
        Record("exit2D", source, other);
    }
    void OnMouseClick() override { calls.push_back("click"); }

private:
    // Writes kind, source and other in that order, for example "enter Sensor Hero", so swapped
    // arguments show up as a different text.
    void Record(const char* what, Component* source, Component* other) {
        calls.push_back(std::string(what) + " " + source->Owner()->Name() + " " +
                        other->Owner()->Name());
    }
};

using Calls = std::vector<std::string>;

class RedirectTest : public testing::Test {
protected:
    engine::World world;
    engine::SceneObject* wall = world.CreateObject("Wall");
    RedirectProbe* probe = wall->AddComponent<RedirectProbe>();
    engine::SceneObject* sensor = world.CreateObject("Sensor", wall);
};

TEST_F(RedirectTest, ThreeDContactsReachTheTargetWhileOneIsSet) {
    auto* source = sensor->AddComponent<game::ContactSource3D>();
    auto* forwarder = sensor->AddComponent<game::ColliderTriggerRedirectBehaviour>();
    auto* other = world.CreateObject("Hero")->AddComponent<game::ContactSource3D>();
    EXPECT_EQ(forwarder->Collider3D(), source);

    // Dropped, not kept for later: setting the target afterwards does not deliver it. The third
    // contact is lost as well, because the forwarder is disabled by then, which leaves one enter
    // and one exit.
    source->ReportContactBegan(*other);  // no target yet
    forwarder->SetTargetRedirect(probe);
    source->ReportContactBegan(*other);
    source->ReportContactEnded(*other);
    forwarder->SetEnabled(false);
    source->ReportContactBegan(*other);
    EXPECT_EQ(probe->calls, (Calls{"enter Sensor Hero", "exit Sensor Hero"}));
}

class Redirect2DTest : public RedirectTest {
protected:
    // The base fixture is constructed first, so world exists when the physics world is attached to
    // it.
    engine::PhysicsWorld2D physics{world};
    engine::SceneObject* hero = world.CreateObject("Hero");
    game::Collider2DTriggerRedirectBehaviour* forwarder = nullptr;

    Redirect2DTest() {
        hero->AddComponent<engine::ColliderCircle>(engine::ColliderCircleDef{.radius = 0.5f});
        // Far from the sensor at the origin, so no contact exists until a test moves the hero.
        hero->SetLocalPosition({10.0f, 0.0f, 0.0f});
    }
    void MoveHero(float x) {
        hero->SetLocalPosition({x, 0.0f, 0.0f});
        // The step lets physics see the new place. Two moves without a step between them would
        // count as one.
        world.Step();
    }
};

TEST_F(Redirect2DTest, ContactsOfTheFirstTwoDColliderReachTheTarget) {
    // The circle comes first on the object, but the box is the collider that is forwarded.
    sensor->AddComponent<engine::ColliderCircle>(
        engine::ColliderCircleDef{.radius = 0.5f, .offset = {5.0f, 0.0f}, .trigger = true});
    auto* box = sensor->AddComponent<engine::ColliderBox>(
        engine::ColliderBoxDef{.size = {1.0f, 1.0f}, .trigger = true});
    sensor->AddComponent<game::ContactSource3D>();
    forwarder = sensor->AddComponent<game::Collider2DTriggerRedirectBehaviour>();
    forwarder->targetRedirect = probe;
    EXPECT_EQ(forwarder->Collider2D(), box);
    EXPECT_EQ(forwarder->Collider3D(), nullptr);

    world.Step();
    // The hero's circle now covers x from 0 to 1 and overlaps the box, which ends at 0.5. The
    // sensor's own circle begins at 4.5 and is not touched.
    MoveHero(0.5f);
    MoveHero(10.0f);
    MoveHero(5.0f);  // touches only the circle
    // A 3D contact on the same object has to be ignored too, as this forwarder passes on 2D
    // contacts only.
    sensor->FindComponent<game::ContactSource3D>()->ReportContactBegan(
        *hero->FindComponent<engine::ColliderCircle>());
    EXPECT_EQ(probe->calls, (Calls{"enter2D Sensor Hero", "exit2D Sensor Hero"}));
}

TEST_F(Redirect2DTest, WithoutATargetContactsGoNowhere) {
    sensor->AddComponent<engine::ColliderBox>(engine::ColliderBoxDef{.trigger = true});
    forwarder = sensor->AddComponent<game::Collider2DTriggerRedirectBehaviour>();
    world.Step();
    // The contact begins while there is no target, so the enter is lost. With the target set
    // during the contact only the exit arrives: a target must cope with an exit whose enter it
    // never saw.
    MoveHero(0.0f);
    forwarder->targetRedirect = probe;
    MoveHero(10.0f);
    EXPECT_EQ(probe->calls, (Calls{"exit2D Sensor Hero"}));
}

TEST_F(RedirectTest, ClicksOnTheCollidersObjectReachTheTarget) {
    engine::InputSystem input{world};
    auto* forwarder = sensor->AddComponent<game::MouseEventRedirectBehaviour>();
    // Stands in for picking by collider: points with x below 100 hit the sensor and all others hit
    // nothing.
    input.Pointers().SetWorldPicker(
        [this](engine::Vec2 p) { return p.x < 100 ? sensor : nullptr; });
    auto click = [&](engine::Vec2 down, engine::Vec2 up) {
        // Press and release are each followed by a step, so they are handled in separate frames.
        input.State().InjectPointerDown(down);
        world.Step();
        input.State().InjectPointerUp(up);
        world.Step();
    };
    click({10, 10}, {10, 10});  // no target yet
    forwarder->targetRedirect = probe;
    // Pressed and released at different points of the same object, which still counts as a click.
    click({10, 10}, {20, 20});
    click({10, 10}, {500, 10});  // released elsewhere: no click
    EXPECT_EQ(probe->calls, (Calls{"click"}));
}

}  // namespace
