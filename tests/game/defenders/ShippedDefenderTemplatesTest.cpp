#include <array>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/app/WorldData.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonPicture.h"
#include "engine/scene/World.h"
#include "game/actor/BuildingAttribute.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/effects/MouseEventRedirectBehaviour.h"
#include "game/frontend/GameComponentTypes.h"

namespace {

// The defenders' templates of the source tree's assets, loaded as the game loads them.
class ShippedDefenderTemplates : public ::testing::Test {
protected:
    engine::SceneObject* Place(const char* file) {
        engine::SceneObject* prototype = data.Templates().Load(file);
        EXPECT_NE(prototype, nullptr) << data.Templates().LastErrors().Summary();
        return prototype != nullptr ? world.Instantiate(*prototype) : nullptr;
    }

    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::PhysicsWorld2D physics{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                           game::RegisterGameComponentTypes};
};

TEST_F(ShippedDefenderTemplates, ThreeWallSegmentsStandAcrossTheLanesOnTheActorLayer) {
    world.CreateObject("Events")->AddComponent<game::GlobalEventBehaviour>();
    engine::SceneObject* walls = Place("walls.json");
    ASSERT_NE(walls, nullptr);
    ASSERT_EQ(walls->ChildCount(), 3u);
    world.Step();
    float lastY = 1e9f;
    for (size_t i = 0; i < walls->ChildCount(); ++i) {
        engine::SceneObject* segment = walls->Child(i);
        EXPECT_EQ(segment->Layer(), engine::PhysicsLayers::ACTOR);
        auto* wall = segment->FindComponent<game::BuildingBehaviour>();
        ASSERT_NE(wall, nullptr);
        EXPECT_TRUE(wall->IsAlive());
        EXPECT_FALSE(wall->RepairButton()->IsActiveSelf());
        EXPECT_EQ(wall->Attribute()->targetFlag, game::TargetCategory::FLAGS::BUILDING);
        EXPECT_EQ(wall->Attribute()->ownerId, "player-1");
        const engine::Vec3 at = segment->WorldPosition();
        EXPECT_LT(at.y, lastY) << "one segment per band of lanes, top to bottom";
        lastY = at.y;
        // Its footprint is where zombies meet it.
        std::array<engine::Collider*, 4> found{};
        const size_t count = physics.CollidersInCircle(
            {at.x, at.y}, 0.1f, engine::LayerBit(engine::PhysicsLayers::ACTOR), found);
        ASSERT_EQ(count, 1u);
        EXPECT_EQ(found[0], wall->ContactCollider());
    }
    // Neighbouring footprints meet, so no lane passes between two segments.
    const auto* top = walls->Child(0)->Find("BoxContact")->FindComponent<engine::ColliderBox>();
    const auto* middle = walls->Child(1)->Find("BoxContact")->FindComponent<engine::ColliderBox>();
    EXPECT_GE(top->WorldBounds().max.y - middle->WorldBounds().max.y, 0.0f);
    EXPECT_LE(top->WorldBounds().min.y, middle->WorldBounds().max.y);
}

TEST_F(ShippedDefenderTemplates, TheWallShowsTheSkinOfItsHealthAndItsButtonReachesIt) {
    world.CreateObject("Events")->AddComponent<game::GlobalEventBehaviour>();
    engine::SceneObject* segment = Place("wall_segment.json");
    ASSERT_NE(segment, nullptr);
    world.Step();
    auto* wall = segment->FindComponent<game::BuildingBehaviour>();
    wall->RefreshStatus();
    auto* picture = segment->Find("Sprite")->FindComponent<engine::SkeletonPicture>();
    auto* shadow = segment->Find("Shadow")->FindComponent<engine::SkeletonPicture>();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(picture->Skin(), "whole");
    EXPECT_FALSE(picture->Indices().empty());
    EXPECT_FALSE(shadow->Indices().empty());
    EXPECT_LT(shadow->Indices().size(), picture->Indices().size()) << "the shadow alone";

    const float full = wall->Attribute()->hitPoint;
    const std::pair<float, const char*> blows[] = {{0.55f, "damaged"}, {0.25f, "broken"}};
    for (const auto& [share, skin] : blows) {
        auto hit = game::ActorDamageEventData::CreateAttack(nullptr, wall, full * share);
        hit->SetArmorRatio(0.0f);
        wall->DispatchEvent("TakeDamage", *hit);
        EXPECT_EQ(picture->Skin(), skin);
    }
    const auto* button =
        segment->Find("Others/Repair")->FindComponent<game::MouseEventRedirectBehaviour>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->targetRedirect.Get(), wall);
}

}  // namespace
