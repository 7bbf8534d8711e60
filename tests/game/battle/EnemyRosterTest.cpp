/*
 * Checks which zombies the roster lists for an enemies node, and in which order, as the node's
 * children change. The fixture keeps one roster for the whole test and reads it through Names(),
 * so each read after the first meets whatever the roster kept from earlier ones. The parameterized
 * cases read, apply one change and read again; the last test switches between two nodes.
 */
#include "game/battle/EnemyRoster.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/zombies/ZombieFixtures.h"

namespace {

using zombie_test::ZombieTest;

// Enemies "a" (a zombie), "rock" (no zombie) and "b" (a zombie), made and stepped to life.
class EnemyRosterTest : public ZombieTest {
public:
    using ZombieTest::Frames;
    using ZombieTest::world;

    // "rock" sits between the zombies so that a child to be skipped comes before one to be listed.
    void SetUp() override {
        ZombieTest::SetUp();
        enemies = world.CreateObject("Enemies");
        Add("a");
        world.CreateObject("rock", enemies);
        Add("b");
        Frames(2);
    }
    // Adds to whichever node `enemies` points to at the moment, behind the children already there,
    // and runs no frame itself.
    game::ZombieBehaviour* Add(const std::string& name) {
        zombie_test::ZombieSetup setup;
        setup.name = name;
        auto* zombie = zombie_test::MakeZombie<zombie_test::PlainZombie>(world, setup);
        zombie->Owner()->SetParent(enemies);
        return zombie;
    }
    // Asks for the world's structure stamp afresh on each call, so the roster is given the current
    // one after every change.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const game::ZombieBehaviour* zombie : roster.Of(*enemies, world.StructureStamp())) {
            names.push_back(zombie->Owner()->Name());
        }
        return names;
    }

    engine::SceneObject* enemies = nullptr;
    game::EnemyRoster roster{4};
};

// A change to the enemies and what the roster lists after it. The roster reads once before the
// change, so that it has entries to keep or drop.
struct RosterCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(EnemyRosterTest&)> change;
    std::vector<std::string> expected;
};

class EnemyRosterChange : public EnemyRosterTest, public testing::WithParamInterface<RosterCase> {};

TEST_P(EnemyRosterChange, ListsTheZombiesThatAreThere) {
    ASSERT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    GetParam().change(*this);
    EXPECT_EQ(Names(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EnemyRosterChange,
    testing::Values(
        RosterCase{"Nothing", [](EnemyRosterTest&) {}, {"a", "b"}},
        RosterCase{"ZombieAskedToGo",
                   [](EnemyRosterTest& field) {
                       // Destroys only the behaviour and runs no frame: child "a" is still there,
                       // yet its zombie must already be off the list.
                       field.world.Destroy(
                           field.enemies->FindChild("a")->FindComponent<game::ZombieBehaviour>());
                   },
                   {"b"}},
        RosterCase{"ZombieGoneAfterAStep",
                   [](EnemyRosterTest& field) {
                       field.world.Destroy(field.enemies->FindChild("a"));
                       field.Frames(1);
                   },
                   {"b"}},
        RosterCase{"NewZombie",
                   [](EnemyRosterTest& field) {
                       field.Add("c");
                       field.Frames(1);
                   },
                   {"a", "b", "c"}},
        RosterCase{"ZombieInAnotherChildsPlace",
                   [](EnemyRosterTest& field) {
                       // The node goes from a, rock, b to a, b, c. It has three children both
                       // times, so comparing the count alone would miss the change.
                       field.world.Destroy(field.enemies->FindChild("rock"));
                       field.Frames(1);
                       field.Add("c");
                   },
                   {"a", "b", "c"}},
        RosterCase{"SecondZombieBehaviourOnOneChild",
                   [](EnemyRosterTest& field) {
                       // A child is listed once, however many zombie behaviours it carries; here
                       // "b" has two.
                       field.enemies->FindChild("b")->AddComponent<zombie_test::PlainZombie>();
                   },
                   {"a", "b"}}),
    [](const testing::TestParamInfo<RosterCase>& shown) { return std::string(shown.param.name); });

// Another enemies node gets its own list, and coming back finds the first one's zombies again.
TEST_F(EnemyRosterTest, ANewEnemiesNodeIsListedOnItsOwn) {
    ASSERT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    engine::SceneObject* first = enemies;
    enemies = world.CreateObject("Others");
    // No frame runs before the next read, so a zombie is listed as soon as it hangs under the
    // node.
    Add("x");
    EXPECT_EQ(Names(), (std::vector<std::string>{"x"}));
    // Nothing in the world changes between the last read and the next, so only the node tells the
    // roster that its list is for another parent.
    enemies = first;
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
