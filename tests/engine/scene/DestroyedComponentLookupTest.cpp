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

namespace {
// Notes the structure stamp its destruction hook sees, as a cache filled by such a hook would.
class StampNoter : public engine::Behaviour {
public:
    uint64_t* seen = nullptr;

protected:
    void OnDestroyed() override { *seen = OwnerWorld()->StructureStamp(); }
};
}  // namespace

// A lookup cached under the stamp by a destruction hook, while the object still stands, must
// not pass for fresh once the object is gone.
TEST(DestroyedComponentLookup, TheStampMovesAfterTheDestroyedAreGone) {
    engine::World world;
    engine::SceneObject* obj = world.CreateObject("Obj");
    uint64_t seenByHook = 0;
    obj->AddComponent<StampNoter>()->seen = &seenByHook;
    world.Step();
    world.Destroy(obj);
    world.Step();
    ASSERT_NE(seenByHook, 0u);
    EXPECT_NE(world.StructureStamp(), seenByHook);
}
