#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/WorldData.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/random/Random.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/UnitAttribute.h"
#include "game/actor/ZombieAttribute.h"
#include "game/core/ActorAttackEventData.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/GlobalEventData.h"
#include "game/defenders/CurveProjectileBehaviour.h"
#include "game/defenders/ProjectileBehaviour.h"
#include "game/defenders/ProjectilePool.h"
#include "game/frontend/GameComponentTypes.h"

namespace projectile_test {

using engine::Vec3;
using Flag = game::TargetCategory::FLAGS;

// A combatant whose state the test sets: alive, at a fly height, optionally hit only up to a
// height limit (as the wall is), recording the damage records it takes.
class Target : public game::ActorBehaviour {
public:
    bool IsAlive() const override { return alive; }
    float FlyHeight() const override { return flyHeight; }
    bool OverlapHeight(float height) const override {
        return heightLimit >= 0.0f ? height <= heightLimit : ActorBehaviour::OverlapHeight(height);
    }
    void UseBody(engine::Collider* body) {
        cldBody = body;
        cldContact = body;
    }
    void UseBuffNode(engine::SceneObject* node) { trfBuff = node; }
    void Construct() override {
        ActorBehaviour::Construct();
        AddEventHandler("TakeDamage", Handler::Bind(this, &Target::OnTakeDamage));
    }
    void OnTakeDamage(game::ActorEventData& data) {
        if (auto* damage = dynamic_cast<game::ActorDamageEventData*>(&data)) {
            taken.push_back(damage->shared_from_this());
        }
    }
    std::vector<float> Damages() const {
        std::vector<float> out;
        for (const auto& record : taken) {
            out.push_back(static_cast<const game::ActorDamageEventData&>(*record).Damage());
        }
        return out;
    }

    bool alive = true;
    float flyHeight = 0.0f;
    float heightLimit = -1.0f;
    std::vector<std::shared_ptr<game::ActorEventData>> taken;
};

// Stands in for the battle controller: places what "ConstructOnPath" names under its path,
// and counts the global events the weapons raise.
class BattleStandIn : public game::BehaviourBase {
public:
    void Place(game::GlobalEventData& data) {
        engine::SceneObject* object = data.At(0).AsSceneObject();
        engine::SceneObject* node = OwnerWorld()->Find(data.At(1).AsString());
        if (object != nullptr && node != nullptr) {
            object->SetParent(node, false);
        }
        ++placed;
    }
    void AttributeChange(game::GlobalEventData& data) {
        ammo.push_back({data.At(1).AsInt(), data.At(2).AsByte(), data.At(3).AsByte()});
    }
    struct Ammo {
        int32_t code;
        uint8_t current;
        uint8_t total;
    };
    int placed = 0;
    std::vector<Ammo> ammo;
};

// The projectile templates of the tests: the shape the shipped ones have, on the fixture
// skeleton (every profile animation; flights loop 0.25 s, impacts 0.25 s).
inline std::string ProjectileTemplate(const char* behaviour) {
    return std::string(R"({"name": "Projectile",
      "components": [{"type": "ProjectileAttribute"},
                     {"type": ")") +
           behaviour + R"("}],
      "children": [
        {"name": "Skeleton", "components": [
          {"type": "SkeletonAnimator", "skeleton": "projectile", "animation": "empty"},
          {"type": "MeshDrawable", "sortingLayer": "Actor"},
          {"type": "SkeletonMesh"}]},
        {"name": "BoxContact", "components": [
          {"type": "ColliderBox", "size": [0.3, 0.3], "trigger": true}]},
        {"name": "Shadow", "components": [
          {"type": "SpriteDrawable", "sortingLayer": "Actor",
           "sprite": {"shape": "ELLIPSE", "size": [0.3, 0.1], "color": "#00000060"}}]}
      ]})";
}

// A battlefield with physics, the data layer on the fixture assets, the global events with a
// stand-in controller, a shooter of "player-1" and a projectile pool of `initial` projectiles
// per type made ready. Steps of 1/8 s land exactly on frames.
class ProjectileWorld : public ::testing::Test {
protected:
    static constexpr float kStep = 0.125f;

    ProjectileWorld() {
        world.Time().SetFixedStep(kStep);
        game::ActorHelpers::Init();
        data.Files().AddInline("templates/projectile.json",
                               ProjectileTemplate("ProjectileBehaviour"));
        data.Files().AddInline("templates/projectile_curve.json",
                               ProjectileTemplate("CurveProjectileBehaviour"));
        world.CreateObject("DynamicObjects");
        engine::SceneObject* events = world.CreateObject("Events");
        auto* global = events->AddComponent<game::GlobalEventBehaviour>();
        battle = events->AddComponent<BattleStandIn>();
        global->AddEventHandler("ConstructOnPath", game::GlobalEventBehaviour::Handler::Bind(
                                                       battle, &BattleStandIn::Place));
        global->AddEventHandler("AttributeChange", game::GlobalEventBehaviour::Handler::Bind(
                                                       battle, &BattleStandIn::AttributeChange));
        shooter = MakeTarget("Hero", "player-1", Flag::GROUND, {0, 0, 0}, false);
    }

    void MakePool(int initial) {
        engine::SceneObject* holder = world.CreateObject("PoolHolder");
        world.CreateObject("Pool_Type_1", holder);
        world.CreateObject("Pool_Type_2", holder);
        pool = holder->AddComponent<game::ProjectilePool>();
        pool->initialNumbers = {initial, initial};
        pool->templateProjectile = {Load("projectile.json"), Load("projectile_curve.json")};
        world.Step();
        world.StartRoutine(pool, pool->Initialize());
        Frames(25);  // created, constructed and ready, seen at the first check after 3 s
    }

    engine::SceneObject* Load(const char* file) {
        engine::SceneObject* prototype = data.Templates().Load(file);
        EXPECT_NE(prototype, nullptr) << data.Templates().LastErrors().Summary();
        return prototype;
    }

    // An actor with a body box of 0.5 x 2 on "Actor" (contact and body alike); a zombie
    // record when `zombie` is true, a unit record otherwise.
    Target* MakeTarget(const std::string& name, const std::string& owner, Flag category,
                       Vec3 position, bool zombie = true) {
        engine::SceneObject* object = world.CreateObject(name);
        object->SetLocalPosition(position);
        object->SetLayer(engine::PhysicsLayers::ACTOR);
        game::UnitAttribute* record = zombie ? object->AddComponent<game::ZombieAttribute>()
                                             : object->AddComponent<game::UnitAttribute>();
        record->ownerId = owner;
        record->targetFlag = category;
        auto* body = object->AddComponent<engine::ColliderBox>(
            engine::ColliderBoxDef{.size = {0.5f, 2.0f}, .trigger = true});
        auto* target = object->AddComponent<Target>();
        target->UseBody(body);
        target->UseBuffNode(world.CreateObject("Buffs", object));
        return target;
    }
    Target* MakeZombie(const std::string& name, Vec3 position) {
        return MakeTarget(name, "zombie", Flag::GROUND, position);
    }

    // Launch data of a hero bullet from `from` at `angle` radians.
    game::ProjectileAttribute::BuildData Bullet(Vec3 from, float angle = 0.0f) const {
        game::ProjectileAttribute::BuildData d;
        d.type = 0;
        d.profile = static_cast<int32_t>(game::ProjectilePool::PROFILE::BULLET_1);
        d.scale = 1.0f;
        d.owner = shooter;
        d.position = from;
        d.speed = 15.0f;
        d.angle = angle;
        d.damage = 10.0f;
        d.timeLife = 2.0f;
        d.targetAllowed = game::TargetCategory{Flag::GROUND, Flag::BUILDING, Flag::ENEMY};
        return d;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
        }
    }

    // Draws from the world's generator until its next percent rolls are `rolls`, in order.
    void RigRolls(std::initializer_list<int32_t> rolls) {
        for (int attempt = 0; attempt < 2000000; ++attempt) {
            engine::Random probe = world.Rng();
            bool match = true;
            for (int32_t roll : rolls) {
                match = match && probe.Range(0, 100) == roll;
            }
            if (match) {
                return;
            }
            world.Rng().NextBits();
        }
        FAIL() << "no such rolls ahead";
    }

    engine::World world;
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    engine::PhysicsWorld2D physics{world};
    engine::WorldData data{
        world, physics.Layers(),
        engine::AssetFiles(std::filesystem::path(EIGHTLANES_SOURCE_TESTS) /
                           "game/defenders/fixtures"),
        game::RegisterGameComponentTypes};
    BattleStandIn* battle = nullptr;
    Target* shooter = nullptr;
    game::ProjectilePool* pool = nullptr;
};

}  // namespace projectile_test
