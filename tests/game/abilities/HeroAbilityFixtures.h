/*
 * Builds a small battlefield without graphics for the hero ability tests. HeroAbilityWorld steps
 * an engine world at a fixed frame length, loads the hero and the pools from shipped templates and
 * starts a battle with him, so a test begins with a hero ready to cast. The tests then place Dummy
 * zombies or walls, move time on by frames or seconds, and read results from the hero's record or
 * from the damage each Dummy has noted. A newly made zombie needs a world step before it is used.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/anim/Slot.h"
#include "engine/app/WorldData.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/HeroAttribute.h"
#include "game/actor/ZombieAttribute.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/effects/SpecialEffectPool.h"
#include "game/frontend/GameComponentTypes.h"

namespace hero_ability_test {

using engine::Vec3;
using Size = game::GameConstants::ZOMBIE_SIZE;

// A zombie stand-in: a zombie record of a size, a contact box of 0.4 x 0.3 on the actor layer,
// hit points that hits take straight off (no armour), a buff node for stuns. It keeps every
// damage record it is sent.
class Dummy : public game::ActorBehaviour {
public:
    bool IsAlive() const override { return Record().hitPoint > 0.0f; }
    bool CanBeHit() const override { return IsAlive(); }
    // Looks up the "BoxContact" child and uses it unchecked, so that child must exist when this
    // runs. MakeZombie creates it after adding this component, hence the step the tests make
    // before they use a dummy.
    void Construct() override {
        ActorBehaviour::Construct();
        cldContact = Owner()->FindChild("BoxContact")->FindComponent<engine::Collider>();
        cldBody = cldContact;
        trfBuff = OwnerWorld()->CreateObject("Buffs", Owner());
        AddEventHandler("TakeDamage", Handler::Bind(this, &Dummy::OnTakeDamage));
    }
    // Notes the damage as sent and then subtracts it, so a hit beyond the remaining health is kept
    // in full: 350 on a dummy with 300 hit points leaves 0 but records 350. The cast relies on
    // "TakeDamage" being sent with an ActorDamageEventData.
    void OnTakeDamage(game::ActorEventData& data) {
        auto& hit = static_cast<game::ActorDamageEventData&>(data);
        taken.push_back(hit.Damage());
        armorRatios.push_back(hit.ArmorRatio());
        Record().hitPoint = std::max(Record().hitPoint - hit.Damage(), 0.0f);
    }
    game::ZombieAttribute& Record() const { return *GetAttribute<game::ZombieAttribute>(); }
    float Taken() const {
        float total = 0.0f;
        for (float d : taken) {
            total += d;
        }
        return total;
    }

    std::vector<float> taken;
    // Runs parallel to taken: entry i is the armour ratio of the hit whose damage is taken[i].
    std::vector<float> armorRatios;
};

// The battlefield of the shipped templates at 60 frames a second: global events, the effect
// and projectile pools, the hero "Hero_Brak" (ready, level 20 unless a test sets another) and
// zombie stand-ins placed by the tests.
class HeroAbilityWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        // Fixes the step before anything runs, so a count of frames converts to the same game time
        // on each run.
        world.Time().SetFixedStep(kFrame);
        game::ActorHelpers::Init();
        world.CreateObject("DynamicObjects");
        world.CreateObject("GlobalEvents")->AddComponent<game::GlobalEventBehaviour>();
        auto* effects =
            world.CreateObject("SpecialEffectPool")->AddComponent<game::SpecialEffectPool>();
        effects->effectTemplate = Load("special_effect.json");
        effects->initialQuanity = 4;
        world.Instantiate(*Load("projectile_pool.json"));
        engine::SceneObject* node = world.Instantiate(*Load("hero_brak.json"));
        node->SetName("Hero");
        hero = node->FindComponent<game::HeroBehaviour>();
        // Two steps pass before the hero is asked whether he is ready; StartBattle sets his level
        // and weapon after that.
        world.Step();
        world.Step();
        ASSERT_TRUE(hero->Ready());
        StartBattle(20);
    }

    engine::SceneObject* Load(const char* file) {
        engine::SceneObject* prototype = data.Templates().Load(file);
        EXPECT_NE(prototype, nullptr) << data.Templates().LastErrors().Summary();
        return prototype;
    }

    // As the battle does: level, first weapon, full status, idle.
    void StartBattle(uint8_t level) {
        hero->SetLevel(level);
        hero->WieldWeapon(0);
        hero->RefreshStatus();
        hero->Idle();
    }

    // Looks below the hero's "Abilities" node, so "Skill01" means "Abilities/Skill01". A missing
    // node gives null, which the tests assert against before using the pointer. T may also be the
    // common base class when the concrete type does not matter.
    template <class T>
    T* Ability(const char* path) const {
        engine::SceneObject* node = hero->Owner()->Find(std::string("Abilities/") + path);
        return node != nullptr ? node->FindComponent<T>() : nullptr;
    }

    // A hitPoint of 0 makes a zombie that is dead from the start, which suits tests that only
    // report a kill. The counter gives each zombie its own name, beginning with "Zombie1".
    Dummy* MakeZombie(Vec3 at, float hitPoint = 1000.0f, Size size = Size::SMALL) {
        engine::SceneObject* root = world.CreateObject("Zombie" + std::to_string(++zombies_));
        root->SetLocalPosition(at);
        auto* record = root->AddComponent<game::ZombieAttribute>();
        record->ownerId = "zombie";
        record->targetFlag = game::TargetCategory::FLAGS::GROUND;
        record->zombieSize = size;
        record->hitPoint = hitPoint;
        auto* dummy = root->AddComponent<Dummy>();
        engine::SceneObject* contact = world.CreateObject("BoxContact", root);
        contact->SetLayer(engine::PhysicsLayers::ACTOR);
        contact->AddComponent<engine::ColliderBox>(
            engine::ColliderBoxDef{.size = {0.4f, 0.3f}, .trigger = true});
        return dummy;
    }

    game::BuildingBehaviour* MakeWall(Vec3 at) {
        engine::SceneObject* node = world.Instantiate(*Load("wall_segment.json"));
        node->SetLocalPosition(at);
        // This advances the whole world by a frame, the hero and running effects included, so a
        // test that counts frames must allow for it.
        world.Step();
        auto* wall = node->FindComponent<game::BuildingBehaviour>();
        wall->RefreshStatus();
        return wall;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
        }
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 0.45 s is 27 frames even if the
    // float product lands just below 27.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Steps until `done` holds, at most `limit` frames; the frames it took.
    template <class F>
    int FramesUntil(F done, int limit = 600) {
        // The condition is checked after each step, so one that already holds still costs a frame
        // and returns 1. The result is -1 when the limit passes, which is why callers assert a
        // result above 0. The default limit of 600 frames is ten seconds.
        for (int i = 1; i <= limit; ++i) {
            world.Step();
            if (done()) {
                return i;
            }
        }
        return -1;
    }

    float HeroHitPoints() const { return hero->HeroRecord()->hitPoint; }
    void SetHeroHitPoints(float hp) { hero->HeroRecord()->hitPoint = hp; }
    // A slot name the skeleton does not have reads the same as an empty slot: false.
    bool SlotShows(const char* slot) const {
        const engine::Slot* s = hero->SkeletonAnimator()->Pose()->SlotByName(slot);
        return s != nullptr && s->Attachment() != nullptr;
    }
    // A stun of `seconds` on the hero now.
    void StunHero(float seconds) { game::StunStatusBehaviour::ApplyOn(hero, 1, seconds); }
    // A blow no hero survives; his "Death" follows on a later frame.
    void KillHero() {
        auto blow = game::ActorDamageEventData::Create(nullptr, hero, 1.0e7f);
        hero->DispatchEvent("TakeDamage", *blow);
        Frames(3);
    }

    // Declared ahead of the systems below because they take a reference to it when constructed.
    // Members are destroyed in reverse order, so the world also outlives them. For the same reason
    // physics must stay above data, which asks it for its layers.
    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::PhysicsWorld2D physics{world};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                           game::RegisterGameComponentTypes};
    game::HeroBehaviour* hero = nullptr;

private:
    int zombies_ = 0;
};

}  // namespace hero_ability_test
