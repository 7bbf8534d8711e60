/*
 * Checks the shipped wall and hero templates against the code that uses them, in a real world with
 * physics and a null render backend. Place copies a template into the world, and the tests step
 * that world so the copy can set itself up before it is examined. The hero is read first as a bare
 * template, whose names are looked up in his skeleton, and then as a live copy that takes hits.
 * Damage goes in through TakeDamage events, and the resulting effects are counted from events on
 * the global event object.
 */
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/app/WorldData.h"
#include "engine/audio/AudioSource.h"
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
#include "game/defenders/HeroBehaviour.h"
#include "game/defenders/WeaponAttribute.h"
#include "game/effects/SpecialEffectPool.h"
#include "game/effects/MouseEventRedirectBehaviour.h"
#include "game/frontend/GameComponentTypes.h"

namespace {

// The defenders' templates of the source tree's assets, loaded as the game loads them.
class ShippedDefenderTemplates : public ::testing::Test {
protected:
    // Returns null once the failure is recorded, because EXPECT does not stop the test. Callers
    // must therefore assert on the result before they use it.
    engine::SceneObject* Place(const char* file) {
        engine::SceneObject* prototype = data.Templates().Load(file);
        EXPECT_NE(prototype, nullptr) << data.Templates().LastErrors().Summary();
        return prototype != nullptr ? world.Instantiate(*prototype) : nullptr;
    }

    // The order of these members matters, since they are built top to bottom and torn down in
    // reverse. The renderer, the physics and the data loader are all built on the world, the
    // renderer needs the backend, and the loader needs the layers of the physics.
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
    // Starts far above where a wall stands, so the first segment passes and each later one must
    // lie below the one before it.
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
        // The array has room for four colliders although one is expected, so a neighbour or a
        // second collider reaching this point would show as a count above 1.
        const size_t count = physics.CollidersInCircle(
            {at.x, at.y}, 0.1f, engine::LayerBit(engine::PhysicsLayers::ACTOR), found);
        ASSERT_EQ(count, 1u);
        EXPECT_EQ(found[0], wall->ContactCollider());
    }
    // Neighbouring footprints meet, so no lane passes between two segments.
    const auto* top = walls->Child(0)->Find("BoxContact")->FindComponent<engine::ColliderBox>();
    const auto* middle = walls->Child(1)->Find("BoxContact")->FindComponent<engine::ColliderBox>();
    // The top segment must reach at least as high as the middle one, and its lower edge must not
    // lie above the middle one's upper edge. A top of y 2 to 4 passes with a middle of 0 to 2.5,
    // but a middle of 0 to 1.5 would leave a gap from 1.5 to 2 and fail.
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
    // Both pictures have something to draw, and the shadow must be the smaller mesh. This fails if
    // the shadow object draws the whole wall as well.
    EXPECT_LT(shadow->Indices().size(), picture->Indices().size()) << "the shadow alone";

    const float full = wall->Attribute()->hitPoint;
    // The shares are parts of full health and the blows add up on one wall. Taken at face value,
    // the first leaves 0.45 of the health and the second 0.45 - 0.25 = 0.20, so their order
    // decides which skin is due.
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
    // The wall compared here belongs to the placed copy, so the button's reference must lead to
    // the copy and not back into the template.
    EXPECT_EQ(button->targetRedirect.Get(), wall);
}

// Every name the hero's code and his template ask of the skeleton is in hero_brak.json.
TEST_F(ShippedDefenderTemplates, TheHeroTemplateNamesOnlyWhatHisSkeletonHas) {
    // The template is examined as loaded, without a copy in the world and without a step, because
    // only its names and numbers are needed.
    engine::SceneObject* prototype = data.Templates().Load("hero_brak.json");
    ASSERT_NE(prototype, nullptr) << data.Templates().LastErrors().Summary();
    const auto* animator = prototype->Find("Skeleton")->FindComponent<engine::SkeletonAnimator>();
    ASSERT_NE(animator, nullptr);
    engine::SkeletonLibrary library;
    std::string error;
    const auto loaded = library.Get(animator->SkeletonName(), error);
    ASSERT_NE(loaded, nullptr) << error;
    const engine::SkeletonModel& model = *loaded;
    // EXPECT lets the test go on after a missing name, so one run reports all the missing
    // animations and not just the first.
    auto expectAnimation = [&](const std::string& name) {
        EXPECT_NE(model.FindAnimation(name), nullptr) << name;
    };
    for (const char* name : {"idle_1", "stun", "dead", "victory", "walk_shoot", "walk_back_shoot"}) {
        expectAnimation(name);
    }
    for (const char* bone : {"dieukhien", "eff_dieukhien", "off_skill", "ref_chest"}) {
        EXPECT_GE(model.BoneIndex(bone), 0) << bone;
    }
    const engine::SceneObject* weapons = prototype->Find("Weapons");
    ASSERT_NE(weapons, nullptr);
    ASSERT_EQ(weapons->ChildCount(), 4u);
    for (size_t i = 0; i < weapons->ChildCount(); ++i) {
        const auto* weapon = weapons->Child(i)->FindComponent<game::WeaponAttribute>();
        ASSERT_NE(weapon, nullptr);
        SCOPED_TRACE(weapon->skeletonSkin);
        EXPECT_GE(model.SkinIndex(weapon->skeletonSkin), 0);
        // The muzzle bone is found by a naming rule: the skin name followed by _off_fire. Renaming
        // a skin therefore means renaming its bone too.
        EXPECT_GE(model.BoneIndex(weapon->skeletonSkin + "_off_fire"), 0);
        // The loops below would pass without checking anything if these lists were empty, so the
        // lists are asserted first.
        ASSERT_FALSE(weapon->animAttack.empty());
        ASSERT_FALSE(weapon->animAttackRun.empty());
        ASSERT_EQ(weapon->animWalks.size(), 2u);
        for (const auto& names : {weapon->animAttack, weapon->animAttackRun, weapon->animWalks}) {
            for (const std::string& name : names) {
                expectAnimation(name);
            }
        }
        for (const auto& names : {weapon->animAttack, weapon->animAttackRun}) {
            for (const std::string& name : names) {
                const engine::KeyframeAnimation* animation = model.FindAnimation(name);
                // The animation is looked up again for its cues and its length. This must be an
                // ASSERT, since the lines after it dereference the pointer.
                ASSERT_NE(animation, nullptr);
                const bool strikes = std::any_of(animation->Cues().begin(), animation->Cues().end(),
                                                 [](const auto& cue) { return cue.name == "attack_point"; });
                EXPECT_TRUE(strikes) << name << " has no attack_point";
                // An attack fits its weapon's interval, so no shot is lost to a cut animation.
                EXPECT_LE(animation->Duration(), 1.0f / weapon->attackSpeed + 1e-4f) << name;
            }
        }
        expectAnimation(weapon->animReload);
        const engine::SceneObject* node = weapons->Child(i);
        bool attackSound = false;
        for (size_t k = 0; k < node->ChildCount(); ++k) {
            // One child is enough, but that same child must have Attack in its name, in this
            // spelling, and also carry the audio source.
            attackSound = attackSound ||
                          (node->Child(k)->Name().find("Attack") != std::string::npos &&
                           node->Child(k)->FindComponent<engine::AudioSource>() != nullptr);
        }
        EXPECT_TRUE(attackSound) << "an attack sound";
    }
    EXPECT_NE(prototype->Find("Abilities/Reload"), nullptr);
    for (const char* sound : {"Sounds/Death", "Sounds/ChangeWeapon"}) {
        EXPECT_NE(prototype->Find(sound), nullptr) << sound;
    }
}

// The hero as the battle readies him, bleeding on every basic hit and splashing at most
// once a second; a lethal hit splashes big.
TEST_F(ShippedDefenderTemplates, TheHeroBleedsOnBasicHits) {
    // An eighth of a second is exact in binary, so the eight steps taken later make one second
    // without rounding.
    world.Time().SetFixedStep(0.125f);
    auto* events = world.CreateObject("Events")->AddComponent<game::GlobalEventBehaviour>();
    // Each ConstructOnPath event counts as one effect whatever its data holds, so the tallies
    // below tell how many effects were asked for but not which ones.
    struct Counter {
        int lent = 0;
        void OnEvent(game::GlobalEventData&) { ++lent; }
    } counter;
    events->AddEventHandler("ConstructOnPath",
                            game::GlobalEventBehaviour::Handler::Bind(&counter, &Counter::OnEvent));
    engine::SceneObject* effect = data.Templates().Load("special_effect.json");
    ASSERT_NE(effect, nullptr) << data.Templates().LastErrors().Summary();
    auto* pool = world.CreateObject("Effects")->AddComponent<game::SpecialEffectPool>();
    pool->effectTemplate = effect;
    pool->initialQuanity = 4;
    engine::SceneObject* node = Place("hero_brak.json");
    ASSERT_NE(node, nullptr);
    world.Step();
    world.Step();
    auto* hero = node->FindComponent<game::HeroBehaviour>();
    ASSERT_TRUE(hero->Ready());
    hero->SetLevel(20);
    hero->WieldWeapon(0);
    hero->Idle();
    auto strike = [&](float damage) {
        hero->DispatchEvent("TakeDamage",
                            *game::ActorDamageEventData::CreateAttack(nullptr, hero, damage));
    };
    // The tallies are differences from this point, so effects asked for during the setup do not
    // count.
    const int before = counter.lent;
    strike(10.0f);
    EXPECT_EQ(counter.lent - before, 2) << "blood on the chest and a splash";
    strike(10.0f);
    EXPECT_EQ(counter.lent - before, 3) << "a second hit within the second: no second splash";
    // Eight steps of 0.125 s make up the second after which a splash may come again, so the next
    // blow adds both effects: 3 + 2 = 5.
    for (int i = 0; i < 8; ++i) {
        world.Step();
    }
    strike(10.0f);
    EXPECT_EQ(counter.lent - before, 5);
    hero->DispatchEvent("TakeDamage", *game::ActorDamageEventData::CreateSkillPeriodic(
                                          nullptr, hero, 10.0f));
    EXPECT_EQ(counter.lent - before, 5) << "a poison tick does not bleed";
    // No step has run since the last basic hit, so the limit of one splash a second still holds.
    // The tally rises from 5 to 7 all the same, which shows that the splash of a lethal hit is not
    // held back by it.
    strike(1e6f);
    EXPECT_EQ(counter.lent - before, 7) << "blood and the big splash of the last hit";
    EXPECT_EQ(hero->State(), game::UnitBehaviour::STATE::DEATH);
}

}  // namespace
