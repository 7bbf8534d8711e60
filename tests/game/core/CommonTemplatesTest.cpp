/*
 * Checks that the template holder can be reached through Instance() once the world has stepped,
 * returns a template that was set, and for an unset one returns null and logs a single error
 * naming the field.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/scene/World.h"
#include "game/core/CommonTemplates.h"

TEST(CommonTemplates, HandsOutTheSceneTemplatesAndNamesMissingOnes) {
    engine::World world;
    core_test::LogCapture log;
    engine::SceneObject* prototype = world.CreateObject("FloatingText");
    auto* templates = world.CreateObject("Templates")->AddComponent<game::CommonTemplates>();
    templates->floatingText = prototype;
    world.Step();
    EXPECT_EQ(game::CommonTemplates::Instance(), templates);
    EXPECT_EQ(templates->FloatingText(), prototype);
    EXPECT_EQ(templates->AsyncSceneLoader(), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "CommonTemplates: the asyncSceneLoader template is not set"});
}
