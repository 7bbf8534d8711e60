#include <gtest/gtest.h>

#include <vector>

#include "game/actor/ActorSet.h"

namespace {

// The set only compares addresses, so the actors are stand-ins: slots of one array, as
// closely packed as real ones never are (neighbouring addresses must not collide).
const game::ActorBehaviour* At(const std::vector<char>& memory, size_t index) {
    return reinterpret_cast<const game::ActorBehaviour*>(memory.data() + index * 16);
}

TEST(ActorSet, AnswersForEveryMemberAndNoOtherAcrossGrowth) {
    std::vector<char> memory(16 * 5000);
    game::ActorSet set;
    EXPECT_FALSE(set.Contains(At(memory, 0))) << "empty";
    for (size_t i = 0; i < 5000; i += 2) {
        set.Insert(At(memory, i));
    }
    set.Insert(At(memory, 0));
    set.Insert(nullptr);
    EXPECT_EQ(set.Size(), 2500u) << "a repeat and null add nothing";
    for (size_t i = 0; i < 5000; ++i) {
        ASSERT_EQ(set.Contains(At(memory, i)), i % 2 == 0) << i;
    }
    EXPECT_FALSE(set.Contains(nullptr));
}

TEST(ActorSet, ClearForgetsEveryMemberAndTheSetFillsAgain) {
    std::vector<char> memory(16 * 100);
    game::ActorSet set;
    set.Reserve(100);
    for (size_t i = 0; i < 100; ++i) {
        set.Insert(At(memory, i));
    }
    set.Clear();
    EXPECT_EQ(set.Size(), 0u);
    for (size_t i = 0; i < 100; ++i) {
        ASSERT_FALSE(set.Contains(At(memory, i))) << i;
    }
    set.Insert(At(memory, 7));
    EXPECT_TRUE(set.Contains(At(memory, 7)));
    EXPECT_FALSE(set.Contains(At(memory, 8)));
}

}  // namespace
