#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace {
class Tag : public engine::Behaviour {};
}  // namespace

// A component whose destruction was requested is on its way out: scene-wide lookups must not
// hand it out for the rest of the frame.
TEST(DestroyedComponentLookup, ComponentAwaitingDestructionIsNotFound) {
    engine::World world;
    engine::SceneObject* obj = world.CreateObject("Obj");
    auto* doomed = obj->AddComponent<Tag>();
    auto* kept = obj->AddComponent<Tag>();
    world.Destroy(doomed);
    EXPECT_FALSE(doomed->IsActiveAndEnabled());
    std::vector<Tag*> found;
    world.FindAll(found);
    EXPECT_EQ(found, std::vector<Tag*>{kept});
}
