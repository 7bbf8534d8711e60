/*
 * Tests the lookup that turns a semicolon-separated path into a chain of scene objects under a
 * root named DynamicObjects, creating only what is absent. The helper takes no world as an
 * argument, so a World has to exist before it is called.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/scene/World.h"
#include "game/core/ObjectUtils.h"

using engine::SceneObject;
using game::ObjectUtils;

namespace {

size_t CountObjects(const engine::World& world) {
    size_t count = 0;
    world.ForEachObject([&](SceneObject&) { ++count; }, true);
    return count;
}

}  // namespace

TEST(ObjectUtilsDynamicObjects, CreatesThePathOnceAndSkipsEmptyPieces) {
    engine::World world;
    SceneObject* b = ObjectUtils::getDynamicObjectAsTransform(";;a;;b;");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Path(), "/DynamicObjects/a/b");
    EXPECT_EQ(b->Root()->OwnerScene(), world.PersistentScene());
    const size_t created = CountObjects(world);
    // The root, a and b; the empty pieces between semicolons create nothing.
    EXPECT_EQ(created, 3u);

    EXPECT_EQ(ObjectUtils::getDynamicObjectAsTransform("a;b"), b);
    EXPECT_EQ(CountObjects(world), created);
    EXPECT_EQ(ObjectUtils::getDynamicObjectAsTransform(""), b->Root());
    EXPECT_EQ(ObjectUtils::getDynamicObjectAsTransform(";;;"), b->Root());
}

TEST(ObjectUtilsDynamicObjects, ReusesARootTheSceneAlreadyHas) {
    engine::World world;
    SceneObject* existing = world.CreateObject("Level");
    // The root sits below another object here, so the lookup must not stop at top-level objects. A
    // newly created root goes to the persistent scene, while one that is found stays where it is.
    SceneObject* root = world.CreateObject("DynamicObjects", existing);
    SceneObject* queries = ObjectUtils::getDynamicObjectAsTransform("DatabaseQueries");
    EXPECT_EQ(queries->Parent(), root);
    EXPECT_EQ(root->OwnerScene(), world.ActiveScene()) << "an existing root is not moved";
}

TEST(ObjectUtilsDynamicObjects, RootSurvivesASceneLoad) {
    engine::World world;
    core_test::EmptySceneSource source;
    world.SetSceneSource(&source);
    SceneObject* node = ObjectUtils::getDynamicObjectAsTransform("Loader");
    // The Ref tells whether the object still lives without reading through a pointer that may
    // dangle.
    engine::Ref<SceneObject> ref(node);
    core_test::LoadSceneNow(world, "launcher");
    EXPECT_TRUE(ref);
    EXPECT_EQ(ObjectUtils::getDynamicObjectAsTransform("Loader"), node);
}
