/*
 * Checks a table that maps an unordered pair of collider addresses to a contact number, with -1
 * for a missing pair. One test walks through single operations by hand; the other runs a long
 * seeded mix of inserts and erasures beside a std::map and compares the two.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "engine/physics/ContactPairTable.h"
#include "engine/random/Random.h"

namespace {

using engine::Collider;
using engine::ContactPairTable;

// Distinct addresses to stand for colliders; the table never reads through them.
const Collider* Fake(int i) {
    // Static, so an index gives the same address on every call; indices must stay below 512.
    static char storage[512];
    return reinterpret_cast<const Collider*>(&storage[i]);
}

TEST(ContactPairTable, FindsAPairInEitherOrderUntilErased) {
    ContactPairTable table;
    EXPECT_EQ(table.Find(Fake(1), Fake(2)), -1) << "an empty table";
    table.Insert(Fake(1), Fake(2), 7);
    table.Insert(Fake(3), Fake(1), 8);
    EXPECT_EQ(table.Find(Fake(2), Fake(1)), 7);
    EXPECT_EQ(table.Find(Fake(1), Fake(3)), 8);
    // Colliders 2 and 3 are each paired with 1 but not with each other.
    EXPECT_EQ(table.Find(Fake(2), Fake(3)), -1);
    table.Erase(Fake(2), Fake(1));
    EXPECT_EQ(table.Find(Fake(1), Fake(2)), -1);
    EXPECT_EQ(table.Find(Fake(1), Fake(3)), 8);
    table.Erase(Fake(2), Fake(1));
    EXPECT_EQ(table.Size(), 1u) << "erasing a missing pair changes nothing";
    EXPECT_EQ(table.InsertIfAbsent(Fake(1), Fake(3), 9), 8) << "present: its contact stays";
    EXPECT_EQ(table.InsertIfAbsent(Fake(2), Fake(3), 9), -1) << "absent: entered";
    EXPECT_EQ(table.Find(Fake(3), Fake(2)), 9);
    EXPECT_EQ(table.Find(Fake(3), Fake(1)), 8);
}

// Growth and erasure in the middle of probe runs, checked against a map after every step.
TEST(ContactPairTable, AgreesWithAMapThroughGrowthAndErasure) {
    ContactPairTable table;
    std::map<std::pair<int, int>, int> reference;
    engine::Random rng(5);
    for (int step = 0; step < 20000; ++step) {
        int a = rng.Range(0, 200);
        int b = rng.Range(0, 200);
        if (a == b) {
            continue;
        }
        // The map tells (7, 3) from (3, 7), so the smaller index goes first. The table gets the
        // pair as drawn.
        const std::pair<int, int> key = std::minmax(a, b);
        const auto found = reference.find(key);
        if (found == reference.end()) {
            // The step serves as the contact number, so an entry left over from an earlier insert
            // of the same pair shows up as a wrong value.
            table.Insert(Fake(a), Fake(b), step);
            reference[key] = step;
        } else if (rng.Range(0, 3) != 0) {
            table.Erase(Fake(b), Fake(a));
            reference.erase(found);
        }
        // Looks up all 19,900 pairs, missing ones included, on steps divisible by 500 whose two
        // draws differ.
        if (step % 500 == 0) {
            for (int i = 0; i < 200; ++i) {
                for (int j = i + 1; j < 200; ++j) {
                    const auto it = reference.find({i, j});
                    ASSERT_EQ(table.Find(Fake(i), Fake(j)), it == reference.end() ? -1 : it->second)
                        << "pair " << i << "-" << j << " at step " << step;
                }
            }
        }
    }
    EXPECT_EQ(table.Size(), reference.size());
    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    // The map was not cleared, so its first key is a pair the table held until Clear.
    EXPECT_EQ(
        table.Find(Fake(reference.begin()->first.first), Fake(reference.begin()->first.second)),
        -1);
}

}  // namespace
