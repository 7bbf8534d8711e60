/*
 * Checks when trigger contacts begin and end and which listeners are told. A ContactProbe beside a
 * collider writes what it hears into a journal shared by the test; a test changes the scene, steps
 * the world and compares the entries. Contacts begin during a step, and moving apart ends them
 * during a step, but disabling a collider or deactivating its object ends them at once. Pairs need
 * a trigger, layers that meet and at least one listener. Most tests sort the entries, while those
 * about order read the journal as written.
 */
#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/TriggerContactListener.h"

namespace physics_test {
namespace {

using engine::Collider;

// Writes every contact its object's colliders hear of into a shared journal, as
// "began own-other" or "ended own-other"; may run a reaction on a beginning.
class ContactProbe : public engine::Component, public engine::TriggerContactListener {
public:
    // Keeps a reference to the journal, so probes on several objects write into the same one.
    explicit ContactProbe(std::vector<std::string>& journal) : journal_(journal) {}
    std::function<void(Collider& own, Collider& other)> onBegan;

    void TriggerContactBegan(Collider& own, Collider& other) override {
        // Written before the reaction runs, so whatever the reaction causes is journaled after the
        // beginning that caused it.
        Write("began", own, other);
        if (onBegan) {
            onBegan(own, other);
        }
    }
    void TriggerContactEnded(Collider& own, Collider& other) override {
        Write("ended", own, other);
    }

private:
    void Write(const char* what, Collider& own, Collider& other) {
        // Entries identify colliders by their object's name, so a test must give its objects
        // different names.
        journal_.push_back(std::string(what) + " " + own.Owner()->Name() + "-" +
                           other.Owner()->Name());
    }
    std::vector<std::string>& journal_;
};

class TriggerContactTest : public PhysicsTest {
protected:
    using Journal = std::vector<std::string>;
    Journal journal;

    Collider* Body(const std::string& name, Vec2 at, bool trigger, float radius = 0.5f) {
        // The probe goes on before the collider, so the listener is already there when the
        // collider joins. With the default radius of 0.5, two bodies touch up to a distance of 1.
        engine::SceneObject* node = Node({Vec3(at)}, name);
        node->AddComponent<ContactProbe>(journal);
        return node->AddComponent<engine::ColliderCircle>(
            engine::ColliderCircleDef{.radius = radius, .trigger = trigger});
    }
    // A collider on an object without a listener.
    Collider* Quiet(const std::string& name, Vec2 at, bool trigger, float radius = 0.5f) {
        return Node({Vec3(at)}, name)
            ->AddComponent<engine::ColliderCircle>(
                engine::ColliderCircleDef{.radius = radius, .trigger = trigger});
    }
    ContactProbe* ProbeOf(Collider* c) { return c->Owner()->FindComponent<ContactProbe>(); }
    // Runs one frame and hands over what it reported, sorted: which side of a pair hears
    // first is not defined.
    Journal Frame() {
        // Entries written before the step and not yet taken are handed over too; call Taken first
        // to tell the two apart.
        world.Step();
        return Taken();
    }
    Journal Taken() {
        Journal taken;
        // Swapping empties the journal in place, so the probes' references stay good and the next
        // call returns just what came after this one.
        taken.swap(journal);
        std::sort(taken.begin(), taken.end());
        return taken;
    }
};

TEST_F(TriggerContactTest, BeginAndEndArriveOnceOnBothSides) {
    Body("zone", {0, 0}, true);
    Collider* walker = Body("walker", {0.8f, 0}, false);
    EXPECT_EQ(Taken(), Journal{}) << "nothing before the frame";
    EXPECT_EQ(Frame(), (Journal{"began walker-zone", "began zone-walker"}));
    EXPECT_EQ(Frame(), Journal{});
    walker->Owner()->SetLocalPosition({0.9f, 0, 0});
    EXPECT_EQ(Frame(), Journal{}) << "still touching";
    walker->Owner()->SetLocalPosition({3, 0, 0});
    EXPECT_EQ(Frame(), (Journal{"ended walker-zone", "ended zone-walker"}));
    walker->Owner()->SetLocalPosition({0.5f, 0, 0});
    EXPECT_EQ(Frame(), (Journal{"began walker-zone", "began zone-walker"}));
}

TEST_F(TriggerContactTest, OnlyPairsWithATriggerMakeContacts) {
    Body("solidA", {0, 0}, false);
    Body("solidB", {0.5f, 0}, false);
    EXPECT_EQ(Frame(), Journal{});
    // At -0.6 the trigger is 0.6 from solidA but 1.1 from solidB, so it touches the first alone.
    // The two solids overlap throughout and must stay silent.
    Collider* trigger = Body("trigger", {-0.6f, 0}, true);
    Journal expected{"began solidA-trigger", "began trigger-solidA"};
    EXPECT_EQ(Frame(), expected);
    // Nothing moves here: changing the trigger flag alone must end the pair at the next step, and
    // setting it again must begin it.
    trigger->SetTrigger(false);
    EXPECT_EQ(Frame(), (Journal{"ended solidA-trigger", "ended trigger-solidA"}));
    trigger->SetTrigger(true);
    EXPECT_EQ(Frame(), expected);
}

TEST_F(TriggerContactTest, ContactBeginsInTheFrameOfTheFirstOverlap) {
    // Steps smaller than the broadphase margin: the exact test must still notice.
    Body("zone", {0, 0}, true);
    Collider* walker = Body("walker", {1.22f, 0}, false);
    int frame = 0;
    // The loop stops once anything is heard, and frame has then been raised past that step, so it
    // equals the number of steps run. The walker is at 1.02 in the fifth and 0.97 in the sixth.
    for (; frame < 10 && journal.empty(); ++frame) {
        walker->Owner()->SetLocalPosition({1.22f - 0.05f * static_cast<float>(frame), 0, 0});
        world.Step();
    }
    EXPECT_EQ(frame, 6) << "the walker reaches 0.97, inside 1.0, in the sixth frame";
}

TEST_F(TriggerContactTest, LeavingTheWorldEndsContactsAtOnce) {
    // Deactivating the object or its parent silences the walker's probe along with its collider,
    // so the zone's side is the one entry left.
    struct Case {
        const char* name;
        std::function<void(TriggerContactTest&, Collider&)> leave;
        Journal expected;
    };
    const Case cases[] = {
        // The collider's own listener still runs when only the collider is switched off.
        {"collider disabled",
         [](auto&, Collider& c) { c.SetEnabled(false); },
         {"ended walker-zone", "ended zone-walker"}},
        {"object deactivated",
         [](auto&, Collider& c) { c.Owner()->SetActive(false); },
         {"ended zone-walker"}},
        {"parent deactivated",
         [](auto&, Collider& c) { c.Owner()->Parent()->SetActive(false); },
         {"ended zone-walker"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider* zone = Body("zone", {0, 0}, true);
        engine::SceneObject* holder = Node({}, "holder");
        Collider* walker = Body("walker", {0.5f, 0}, false);
        // The holder stands at the origin, unturned and unscaled, so the walker stays at 0.5 and
        // overlaps the zone.
        walker->Owner()->SetParent(holder);
        // Begins the contact and drops its entries, so the next look shows the endings alone.
        Frame();
        c.leave(*this, *walker);
        // Read without a step in between, which proves that the ending is immediate; the Frame
        // after it proves that it is not reported again.
        EXPECT_EQ(Taken(), c.expected);
        EXPECT_EQ(Frame(), Journal{});
        // Clears the scene for the next case. The destruction happens in the Frame that follows,
        // and the holder is destroyed for the walker it carries.
        world.Destroy(zone->Owner());
        world.Destroy(holder);
        Frame();
    }
}

TEST_F(TriggerContactTest, DestroyedObjectsEndTheirContactsAtTheEndOfTheFrame) {
    Body("zone", {0, 0}, true);
    Collider* walker = Body("walker", {0.5f, 0}, false);
    Frame();
    world.Destroy(walker->Owner());
    EXPECT_EQ(Taken(), Journal{}) << "destruction waits for the end of the frame";
    // The walker's own probe goes with its object and is not told; the zone, which lives on, is.
    EXPECT_EQ(Frame(), Journal{"ended zone-walker"});
    EXPECT_EQ(physics.ColliderCount(), 1u);
}

TEST_F(TriggerContactTest, ColliderBeingDestroyedBeginsNothing) {
    Body("zone", {0, 0}, true);
    Collider* walker = Body("walker", {5, 0}, false);
    Frame();
    walker->Owner()->SetLocalPosition({0.5f, 0, 0});
    // Destroys the collider, not its object. The move above would start an overlap in the same
    // step, but a collider already marked for destruction must not begin a contact.
    world.Destroy(walker);
    EXPECT_EQ(Frame(), Journal{});
}

// A walker creeping away from a zone and back in steps shorter than the broadphase margin:
// the pair ends once the two part and begins again once they meet, at the step where it
// happens, however seldom the walker's broadphase box is renewed on the way.
TEST_F(TriggerContactTest, CreepingWalkerEndsAndBeginsAtTheRightStep) {
    Body("zone", {0, 0}, true);
    Collider* walker = Body("walker", {0.5f, 0}, false);
    EXPECT_EQ(Frame(), (Journal{"began walker-zone", "began zone-walker"}));
    const Journal began{"began walker-zone", "began zone-walker"};
    const Journal ended{"ended walker-zone", "ended zone-walker"};
    bool touching = true;
    // Walks from one step number to the other, both included, in either direction. At step 16 the
    // walker is at 0.98 and touches; at step 17 it is at 1.01 and does not.
    auto creep = [&](int from, int to) {
        const int step = from < to ? 1 : -1;
        for (int i = from; i != to + step; i += step) {
            const float x = 0.5f + 0.03f * static_cast<float>(i);
            walker->Owner()->SetLocalPosition({x, 0, 0});
            // Radii 0.5 and 0.5: the circles touch up to a distance of 1.
            const bool touches = x <= 1.0f;
            SCOPED_TRACE(x);
            // An entry is due just where touching changes from the step before; in all other steps
            // the frame must be silent.
            EXPECT_EQ(Frame(), touches == touching ? Journal{} : touches ? began : ended);
            touching = touches;
        }
    };
    creep(1, 100);
    creep(99, 0);
}

TEST_F(TriggerContactTest, ListenerThatDisablesAColliderSeesAnOrderlyEnd) {
    Collider* zone = Body("zone", {0, 0}, true);
    Collider* walker = Body("walker", {0.5f, 0}, false);
    Collider* bystander = Body("bystander", {-0.5f, 0}, false);
    // The reaction ends the contact while its beginning is still being reported, so the physics
    // must handle a collider leaving in the middle of that.
    ProbeOf(zone)->onBegan = [](Collider&, Collider& other) { other.SetEnabled(false); };
    world.Step();
    // A copy in the order heard; Frame would sort it and lose what is being tested.
    const Journal order = journal;
    // Each beginning reaches both sides before the ending it caused.
    for (const char* name : {"walker", "bystander"}) {
        SCOPED_TRACE(name);
        const std::string n = name;
        const auto at = [&](const std::string& line) {
            // A line that was not heard gives the journal's size, which is why the assertion below
            // checks for less than that before positions are compared.
            return std::find(order.begin(), order.end(), line) - order.begin();
        };
        ASSERT_LT(at("ended " + n + "-zone"), static_cast<long>(order.size()));
        EXPECT_LT(at("began zone-" + n), at("ended zone-" + n));
        EXPECT_LT(at("began " + n + "-zone"), at("ended " + n + "-zone"));
    }
    // Two pairs, each with a beginning and an ending heard on two sides. Walker and bystander make
    // no pair with each other, as neither is a trigger.
    EXPECT_EQ(order.size(), 8u);
    Taken();
    EXPECT_FALSE(walker->IsEnabled());
    EXPECT_FALSE(bystander->IsEnabled());
    EXPECT_EQ(Frame(), Journal{});
}

TEST_F(TriggerContactTest, DisabledListenerHearsNothing) {
    Collider* zone = Body("zone", {0, 0}, true);
    Body("walker", {0.5f, 0}, false);
    // Disabling the probe leaves the collider in place, so the pair still forms and the walker's
    // side still hears it.
    ProbeOf(zone)->SetEnabled(false);
    EXPECT_EQ(Frame(), Journal{"began walker-zone"});
}

TEST_F(TriggerContactTest, PairsNobodyHearsAreNotKept) {
    Collider* zone = Quiet("zone", {0, 0}, true);
    Quiet("walker", {0.5f, 0}, false);
    EXPECT_EQ(Frame(), Journal{});
    // The two do overlap and one is a trigger, but without a listener the pair is not even stored.
    EXPECT_EQ(physics.ContactPairCount(), 0u);

    // A listener joining the live object counts from the next frame on.
    zone->Owner()->AddComponent<ContactProbe>(journal);
    // Neither collider has moved since the last frame, so adding the listener must itself cause
    // the pair to be looked for.
    EXPECT_EQ(Frame(), Journal{"began zone-walker"});
    EXPECT_EQ(physics.ContactPairCount(), 1u);
}

TEST_F(TriggerContactTest, ListenerJoiningAMovingColliderHearsWhereItStands) {
    // The listener arrives between the walker's moves of one frame, while the physics still
    // owes the broadphase those moves.
    Quiet("zone", {0, 0}, true);
    Collider* walker = Quiet("walker", {4, 0}, false);
    Frame();
    walker->Owner()->SetLocalPosition({2.5f, 0, 0});
    walker->Owner()->AddComponent<ContactProbe>(journal);
    walker->Owner()->SetLocalPosition({0.6f, 0, 0});
    // At 0.6 the walker covers 0.1 to 1.1 and is found near 1.0; at 2.5, where the listener
    // joined, it would begin at 2.0 and be missed. The zone ends at 0.5 and must not appear.
    EXPECT_EQ(InCircle({1.0f, 0}, 0.05f), std::vector<Collider*>{walker});
    EXPECT_EQ(Frame(), Journal{"began walker-zone"});
    walker->Owner()->SetLocalPosition({-3, 0, 0});
    EXPECT_EQ(Frame(), Journal{"ended walker-zone"});
}

TEST_F(TriggerContactTest, OneListeningSideIsEnoughWhicheverMoves) {
    // The zone never moves; the pair must be found whichever side is heard.
    struct Case {
        const char* name;
        bool zoneListens;
        Journal expected;
    };
    const Case cases[] = {
        {"quiet walker into a listening zone", true, {"began zone-walker"}},
        {"listening walker into a quiet zone", false, {"began walker-zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider* zone = c.zoneListens ? Body("zone", {0, 0}, true) : Quiet("zone", {0, 0}, true);
        Collider* walker =
            c.zoneListens ? Quiet("walker", {3, 0}, false) : Body("walker", {3, 0}, false);
        // Lets both colliders settle while apart, so that the walker's later moves are what bring
        // the pair about.
        Frame();
        Journal heard;
        // Sixty steps of 0.05 would bring the walker almost to the zone's center, so a missed
        // contact ends the loop with nothing heard instead of running on.
        for (int frame = 0; frame < 60 && heard.empty(); ++frame) {
            walker->Owner()->SetLocalPosition({3.0f - 0.05f * static_cast<float>(frame), 0, 0});
            heard = Frame();
        }
        EXPECT_EQ(heard, c.expected);
        // Touching starts at 1.0, which is step 40. Rounding may push it to the next step, at
        // 0.95, so the tolerance is one step and a little more.
        EXPECT_NEAR(walker->Owner()->LocalPosition().x, 1.0f, 0.051f) << "in the frame it touched";
        world.Destroy(zone->Owner());
        world.Destroy(walker->Owner());
        Frame();
    }
}

TEST_F(TriggerContactTest, LayersThatDoNotMeetMakeNoContacts) {
    constexpr int WALKERS = 10;
    // The zone keeps its default layer, 0, and the walker is moved to layer 10 below, so this rule
    // is the one between them.
    physics.Layers().SetLayersMeet(0, WALKERS, false);
    Body("zone", {0, 0}, true);
    Collider* walker = Body("walker", {0.5f, 0}, false);
    walker->Owner()->SetLayer(WALKERS);
    EXPECT_EQ(Frame(), Journal{});
    EXPECT_EQ(physics.ContactPairCount(), 0u);

    walker->SetEnabled(false);  // looked for again when it returns
    // The rule changes while the walker is off; switching it on again makes it look for partners
    // under the new rule.
    physics.Layers().SetLayersMeet(0, WALKERS, true);
    walker->SetEnabled(true);
    EXPECT_EQ(Frame(), (Journal{"began walker-zone", "began zone-walker"}));
    physics.Layers().SetLayersMeet(0, WALKERS, false);
    EXPECT_EQ(Frame(), (Journal{"ended walker-zone", "ended zone-walker"}))
        << "a kept pair whose layers stop meeting ends";
}

// A crowd that piles up, moves and loses members: the journal, in the order it was heard, must
// repeat in a second World built the same way (other addresses, same order).
std::vector<std::string> CrowdJournal() {
    // Both runs pass the same value to their World and draw from that World's own Rng, so they see
    // the same numbers as long as the order of draws stays the same.
    engine::World world(3);
    engine::PhysicsWorld2D physics(world);
    std::vector<std::string> journal;
    std::vector<engine::SceneObject*> crowd;
    for (int i = 0; i < 40; ++i) {
        engine::SceneObject* node = world.CreateObject("z" + std::to_string(i));
        // The braces matter: a braced list is evaluated from left to right, so x is drawn before
        // y. Function arguments in parentheses carry no such promise.
        node->SetLocalPosition({world.Rng().Range(0.0f, 2.0f), world.Rng().Range(0.0f, 1.0f), 0});
        // Two in three objects listen and, below, every second collider is a trigger, so the crowd
        // mixes pairs heard on both sides, on one side and on neither.
        if (i % 3 != 0) {
            node->AddComponent<ContactProbe>(journal);
        }
        node->AddComponent<engine::ColliderCircle>(
            engine::ColliderCircleDef{.radius = 0.3f, .trigger = i % 2 == 0});
        crowd.push_back(node);
    }
    for (int frame = 0; frame < 12; ++frame) {
        for (engine::SceneObject* node : crowd) {
            node->SetLocalPosition(node->LocalPosition() +
                                   Vec3(world.Rng().Range(-0.2f, 0.2f), 0.0f, 0.0f));
        }
        // One member is destroyed and another deactivated in the same frame, so endings at the end
        // of the step and immediate ones both enter the journal. The deactivated one stays in the
        // crowd and goes on being moved.
        if (frame == 6) {
            world.Destroy(crowd[5]);
            crowd[8]->SetActive(false);
        }
        world.Step();
        if (frame == 6) {
            // The destroyed object is gone after the step, so its pointer must leave the crowd
            // before the next frame's loop uses it.
            crowd.erase(crowd.begin() + 5);
        }
    }
    // Returned unsorted, because the order of the entries is what the test compares.
    return journal;
}

TEST(TriggerContactOrder, RepeatsFromWorldToWorld) {
    const std::vector<std::string> first = CrowdJournal();
    // Guards against a hollow pass: two empty or nearly empty journals would also be equal.
    EXPECT_GT(first.size(), 100u) << "the crowd makes and ends many contacts";
    EXPECT_EQ(CrowdJournal(), first);
}

}  // namespace
}  // namespace physics_test
